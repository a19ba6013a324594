#pragma once

#include "platform/core/Asset.h"
#include "platform/math/Color.h"
#include "platform/render/ImageFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A picture in memory that the renderer uploads when it is drawn. Pixel (0, 0) is the
/// bottom-left corner, as texture coordinates count. Changes made with SetPixel reach the
/// GPU after Apply.
class Texture2D : public Asset {
    GW_OBJECT(Texture2D, Asset)
public:
    Texture2D() = default;
    Texture2D(int width, int height, const Color& fill = Color::white());
    ~Texture2D() override;

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    /// Wrap (true) or clamp (false) texture coordinates outside 0..1.
    bool repeat = true;
    /// Nearest-pixel sampling instead of smooth filtering.
    bool pointFilter = false;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Replaces the whole picture (top row first, as image files store it).
    void SetBitmap(Bitmap image);
    const Bitmap& bitmap() const { return image_; }
    /// Sends the pixel changes to the GPU on the next draw.
    void Apply() { ++version_; }
    /// Replaces the picture with decoded PNG or JPEG bytes; false when they cannot be read.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const { return ImageFile::EncodePng(image_); }

    /// A texture by content path ("textures/grass.png"), cached. A missing or unreadable file
    /// gives one error line and the shared magenta texture, so the mistake shows on screen.
    static Texture2D* Load(std::string_view contentPath);
    /// Keeps a picture made at run time (a downloaded one) under a name that Load, and so
    /// every Image and RawImage, then finds; a second Put under the name replaces it.
    static Texture2D* Put(std::string_view name, Bitmap image);
    static Texture2D* magenta();
    static Texture2D* white();
    /// Forgets cached textures (tests that rewrite content).
    static void ClearCache();

    // Renderer bookkeeping: the GPU copy and the version it holds.
    uint32_t gpuTexture = 0;
    uint32_t gpuVersion = 0;
    uint32_t gpuRenderer = 0; ///< which renderer (GL context) made gpuTexture
    uint32_t version() const { return version_; }
    /// Set by the renderer so that a texture freed by the game frees its GPU copy as well.
    static void (*releaseGpuTexture)(uint32_t gpuTexture, uint32_t gpuRenderer);

private:
    Bitmap image_;
    uint32_t version_ = 1;
};

} // namespace platform

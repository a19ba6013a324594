#pragma once

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

#include <cstdint>

namespace platform {

class Texture2D;

/// An off-screen picture a camera draws into (Camera::targetTexture). Its pixels can be
/// read back into a Texture2D once it has been drawn.
class RenderTexture : public Object {
    GW_OBJECT(RenderTexture, Object)
public:
    RenderTexture() = default;
    RenderTexture(int width, int height) : width(width), height(height) {}
    ~RenderTexture() override;

    int width = 256;  ///< pixels
    int height = 256; ///< pixels

    /// Copies the last picture drawn into this texture into `into` (resized to fit). False
    /// when nothing could be read: headless runs draw nothing.
    bool ReadPixels(Texture2D& into) const;

    // Renderer bookkeeping: framebuffer, colour and depth attachments and their size.
    uint32_t gpuFramebuffer = 0;
    uint32_t gpuColor = 0;
    uint32_t gpuDepth = 0;
    int gpuWidth = 0;
    int gpuHeight = 0;
    uint32_t gpuRenderer = 0; ///< which renderer (GL context) made the framebuffer
    bool drawn = false;       ///< a camera has drawn into it
    /// Set by the renderer so that a texture freed by the game frees its GPU copy as well.
    static void (*releaseGpu)(RenderTexture& texture);
};

} // namespace platform

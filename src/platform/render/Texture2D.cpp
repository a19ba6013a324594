/*
 * Keeps pictures in memory as four bytes per pixel and shares them by name. Rows are stored top
 * first while callers count y from the bottom, so GetPixel and SetPixel flip the row. SetBitmap
 * raises the version through Apply, whereas SetPixel leaves that to the caller. Load and Put share
 * one cache that owns its textures; callers get plain pointers. A null entry in it stands for a
 * path that failed to load.
 */
#include "platform/render/Texture2D.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <map>
#include <memory>

namespace platform {

GW_REFLECT(Texture2D) {
    t.Field("repeat", &Texture2D::repeat);
    t.Field("pointFilter", &Texture2D::pointFilter);
}

// Stays null until a renderer sets it; the destructor then leaves the GPU alone.
void (*Texture2D::releaseGpuTexture)(uint32_t, uint32_t) = nullptr;

namespace {

uint8_t ToByte(float value) {
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct TextureCache {
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::unique_ptr<Texture2D>, std::less<>> byPath;
    std::unique_ptr<Texture2D> magenta;
    std::unique_ptr<Texture2D> white;
};

// Never destroyed: textures are engine objects, and the object registry they leave on
// destruction may already be gone at exit.
TextureCache& Cache() {
    static TextureCache* cache = new TextureCache;
    return *cache;
}

} // namespace

Texture2D::Texture2D(int width, int height, const Color& fill) {
    // Negative sizes become 0, which leaves an empty picture.
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.pixels.resize(static_cast<size_t>(image_.width) * image_.height * 4);
    for (size_t i = 0; i < image_.pixels.size(); i += 4) {
        image_.pixels[i] = ToByte(fill.r);
        image_.pixels[i + 1] = ToByte(fill.g);
        image_.pixels[i + 2] = ToByte(fill.b);
        image_.pixels[i + 3] = ToByte(fill.a);
    }
}

Texture2D::~Texture2D() {
    if (gpuTexture && releaseGpuTexture) releaseGpuTexture(gpuTexture, gpuRenderer);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (image_.empty()) return Color::clear();
    // Reading outside the picture gives the nearest edge pixel, while SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, image_.width - 1);
    y = std::clamp(y, 0, image_.height - 1);
    // In a 4 by 4 picture, pixel (1, 0) lies in the last stored row: (3 * 4 + 1) * 4 = byte 52.
    const uint8_t* p =
        &image_.pixels[(static_cast<size_t>(image_.height - 1 - y) * image_.width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    uint8_t* p =
        &image_.pixels[(static_cast<size_t>(image_.height - 1 - y) * image_.width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Texture2D::SetBitmap(Bitmap image) {
    image_ = std::move(image);
    Apply();
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    // Decoding into a separate bitmap keeps the present picture when the bytes cannot be read.
    Bitmap decoded;
    if (!ImageFile::Decode(bytes, decoded)) return false;
    SetBitmap(std::move(decoded));
    return true;
}

Texture2D* Texture2D::magenta() {
    auto& slot = Cache().magenta;
    if (!slot) {
        slot = std::make_unique<Texture2D>(2, 2, Color::magenta());
        slot->path = "<missing texture>";
    }
    return slot.get();
}

Texture2D* Texture2D::white() {
    auto& slot = Cache().white;
    if (!slot) {
        slot = std::make_unique<Texture2D>(2, 2, Color::white());
        slot->path = "<white>";
    }
    return slot.get();
}

Texture2D* Texture2D::Load(std::string_view contentPath) {
    auto& cache = Cache().byPath;
    if (auto found = cache.find(contentPath); found != cache.end())
        return found->second ? found->second.get() : magenta();
    std::string error;
    std::string file = Resources::FullPath(contentPath, &error);
    Bitmap image;
    if (file.empty() || !ImageFile::Load(file, image, &error)) {
        Log::Error("Texture not loaded: " + std::string(contentPath) + " (" + error +
                   "); drawing it magenta");
        // Remember the failure so the error is given once, not every frame.
        cache.emplace(std::string(contentPath), nullptr);
        return magenta();
    }
    auto texture = std::make_unique<Texture2D>();
    texture->path = std::string(contentPath);
    texture->SetBitmap(std::move(image));
    // The pointer is taken before the move hands ownership to the cache; it stays valid because
    // the map holds the texture by pointer.
    Texture2D* result = texture.get();
    cache.emplace(std::string(contentPath), std::move(texture));
    return result;
}

Texture2D* Texture2D::Put(std::string_view name, Bitmap image) {
    auto& cache = Cache().byPath;
    auto found = cache.find(name);
    // A texture already under the name is kept and only gets a new picture, so pointers given out
    // earlier show it too.
    if (found == cache.end() || !found->second) {
        // A remembered failure has to go first, since emplace does not replace an existing key.
        if (found != cache.end()) cache.erase(found);
        auto texture = std::make_unique<Texture2D>();
        texture->path = std::string(name);
        found = cache.emplace(std::string(name), std::move(texture)).first;
    }
    found->second->SetBitmap(std::move(image));
    found->second->Apply();
    return found->second.get();
}

// This destroys the cached textures, so pointers from Load and Put must not be used afterwards.
// Failures are forgotten too, and those paths are tried again; the magenta and white textures
// stay.
void Texture2D::ClearCache() { Cache().byPath.clear(); }

} // namespace platform

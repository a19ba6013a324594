/*
 * Supplies the texture and tile size for a terrain layer index. A configured layer with a path
 * goes through Texture2D::Load; otherwise LayerTexture falls back to BuiltInLayer, which makes a
 * picture on first use and keeps it. MakeLayer paints these pictures from Hash and Noise, which
 * depend only on their arguments, so a layer looks the same in every run.
 */
#include "platform/render/TerrainRenderer.h"

#include "platform/core/Reflect.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace platform {

void TerrainLayer::Reflect(TypeBuilder<TerrainLayer>& t) {
    t.Field("texture", &TerrainLayer::texture);
    t.Field("tileSize", &TerrainLayer::tileSize);
}

GW_REFLECT(TerrainRenderer) { t.Field("layers", &TerrainRenderer::layers); }

namespace {

float Hash(int x, int y, int seed) {
    // The sums and products are unsigned because they are meant to wrap around; signed overflow
    // would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits become a value from 0 to 1, both ends included.
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

/// Smooth value noise that wraps around a tile of `period` cells, so the texture repeats
/// without seams.
float Noise(float x, float y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int cx, int cy) {
        // The remainder of a negative number is negative in C++, so the period is added and taken
        // again: with period 8, cell -1 becomes 7 and cell 8 becomes 0.
        return Hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    // Easing the fractions makes the slope zero at cell borders, which hides the grid.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

std::unique_ptr<Texture2D> MakeLayer(int index) {
    constexpr int kSize = 128;
    struct Look {
        Color dark, light;
        float grain; ///< share of fine speckle against broad patches
    };
    static const Look looks[4] = {
        {Color(0.20f, 0.34f, 0.12f), Color(0.38f, 0.55f, 0.20f), 0.55f}, // grass
        {Color(0.36f, 0.27f, 0.17f), Color(0.55f, 0.43f, 0.29f), 0.35f}, // dirt
        {Color(0.25f, 0.18f, 0.12f), Color(0.42f, 0.31f, 0.21f), 0.25f}, // dug ground
        {Color(0.45f, 0.44f, 0.42f), Color(0.72f, 0.70f, 0.66f), 0.80f}, // gravel
    };
    const Look& look = looks[std::clamp(index, 0, 3)];
    auto texture = std::make_unique<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The periods of 8 and 16 cells span exactly the 128 pixels, and the shares 0.6 and
            // 0.4 keep the sum within 0..1. Each layer has three seeds of its own: layer 1 uses 4,
            // 5 and 6.
            float broad = Noise(x / 16.0f, y / 16.0f, kSize / 16, index * 3 + 1) * 0.6f +
                          Noise(x / 8.0f, y / 8.0f, kSize / 8, index * 3 + 2) * 0.4f;
            float fine = Hash(x, y, index * 3 + 3);
            float t = broad * (1 - look.grain) + fine * look.grain;
            // The factor stays between 0.5 and 1, so the bands only darken; adding the broad noise
            // bends them.
            if (index == 2) t *= 0.75f + 0.25f * std::sin(y * 0.35f + broad * 4); // tool marks
            texture->SetPixel(x, y, Color::Lerp(look.dark, look.light, t));
        }
    }
    static const char* names[4] = {"<grass>", "<dirt>", "<dug ground>", "<gravel>"};
    texture->path = names[std::clamp(index, 0, 3)];
    texture->Apply();
    return texture;
}

} // namespace

Texture2D* TerrainRenderer::BuiltInLayer(int index) {
    // Never destroyed, like the other shared textures (see Texture2D's cache).
    static auto& layers = *new std::array<std::unique_ptr<Texture2D>, 4>();
    // Negative indices give grass and those above 3 give gravel, so the result is never null.
    index = std::clamp(index, 0, 3);
    if (!layers[index]) layers[index] = MakeLayer(index);
    return layers[index].get();
}

Texture2D* TerrainRenderer::LayerTexture(int index) const {
    if (index >= 0 && index < static_cast<int>(layers.size()) && !layers[index].texture.empty())
        return Texture2D::Load(layers[index].texture);
    return BuiltInLayer(index);
}

Vector2 TerrainRenderer::LayerTileSize(int index) const {
    // A configured layer without a texture path still keeps its own tile size.
    if (index >= 0 && index < static_cast<int>(layers.size())) return layers[index].tileSize;
    return Vector2(8, 8);
}

} // namespace platform

/*
 * Adds a round bump to a terrain's heights and blends one texture layer into its alphamap. Both
 * passes work alike: centre and radius are turned into grid units, the covering rectangle is read
 * out, each entry is changed by its Weight, and the rectangle is written back. Each pass runs only
 * when its own setting asks for it, so a patch can shape, paint or do both.
 */
#include "platform/render/TerrainPatch.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/mesh/Terrain.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(TerrainPatch) {
    t.Field("center", &TerrainPatch::center);
    t.Field("radius", &TerrainPatch::radius);
    t.Field("height", &TerrainPatch::height);
    t.Field("layer", &TerrainPatch::layer);
    t.Field("falloff", &TerrainPatch::falloff);
}

void TerrainPatch::Start() { Apply(); }

namespace {
/// 1 inside the inner part, easing to 0 at the rim.
float Weight(float distance, float radius, float falloff) {
    if (distance >= radius) return 0;
    // With radius 10 and falloff 0.5 the inner part ends at 5; at distance 7.5 t is 0.5 and so is
    // the weight.
    float inner = radius * (1 - std::clamp(falloff, 0.0f, 1.0f));
    if (distance <= inner) return 1;
    float t = (distance - inner) / std::max(radius - inner, 1e-4f);
    return 1 - t * t * (3 - 2 * t);
}
} // namespace

// The height is added to what the terrain already holds, so a further call raises or digs the
// ground again.
void TerrainPatch::Apply() {
    auto* terrain = GetComponent<Terrain>();
    TerrainData* data = terrain ? terrain->terrainData() : nullptr;
    if (!data) {
        Log::Warning("TerrainPatch on " + gameObject()->name + " has no Terrain to shape");
        return;
    }
    Vector3 size = data->size();
    int resolution = data->heightmapResolution();
    if (height != 0 && resolution > 1) {
        int samples = resolution - 1;
        float cx = center.x * samples, cz = center.y * samples;
        float reach = radius / size.x * samples;
        // On a 100 m side with 101 samples, centre 0.5 and radius 10 give 40 to 61; the + 1 makes
        // up for the cast dropping the fraction.
        int x0 = std::max(0, static_cast<int>(cx - reach)),
            x1 = std::min(samples, static_cast<int>(cx + reach) + 1);
        int z0 = std::max(0, static_cast<int>(cz - reach)),
            z1 = std::min(samples, static_cast<int>(cz + reach) + 1);
        HeightRect heights = data->GetHeights(x0, z0, x1 - x0 + 1, z1 - z0 + 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float dx = (x - cx) / samples * size.x, dz = (z - cz) / samples * size.z;
                float w = Weight(std::sqrt(dx * dx + dz * dz), radius, falloff);
                float& h = heights[z - z0][x - x0];
                // Heights are shares of size.y: 5 m on a terrain 50 m high adds 0.1 at the centre.
                // Digging stops at 0.
                h = std::clamp(h + w * height / size.y, 0.0f, 1.0f);
            }
        }
        data->SetHeights(x0, z0, heights);
    }
    int layers = data->alphamapLayers();
    int cells = data->alphamapResolution();
    if (layer >= 0 && layer < layers && cells > 0) {
        float cx = center.x * cells, cz = center.y * cells;
        float reach = radius / size.x * cells;
        int x0 = std::max(0, static_cast<int>(cx - reach)),
            x1 = std::min(cells - 1, static_cast<int>(cx + reach) + 1);
        int z0 = std::max(0, static_cast<int>(cz - reach)),
            z1 = std::min(cells - 1, static_cast<int>(cz + reach) + 1);
        AlphaRect weights = data->GetAlphamaps(x0, z0, x1 - x0 + 1, z1 - z0 + 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // A cell is measured from its middle, hence the half.
                float dx = (x + 0.5f - cx) / cells * size.x, dz = (z + 0.5f - cz) / cells * size.z;
                float w = Weight(std::sqrt(dx * dx + dz * dz), radius, falloff);
                auto& cell = weights[z - z0][x - x0];
                // Weights that add up to 1 still do afterwards: 0.7 and 0.3 with w 0.5 on the
                // second layer become 0.35 and 0.65.
                for (int l = 0; l < layers; ++l)
                    cell[l] = cell[l] * (1 - w) + (l == layer ? w : 0.0f);
            }
        }
        data->SetAlphamaps(x0, z0, weights);
    }
}

} // namespace platform

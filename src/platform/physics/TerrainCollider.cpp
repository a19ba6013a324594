/*
 * Finds the height data for a terrain collider and derives its world bounds from it.
 */
#include "platform/physics/TerrainCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/mesh/Terrain.h"

#include <algorithm>

namespace platform {

GW_REFLECT(TerrainCollider) {}

std::shared_ptr<TerrainData> TerrainCollider::terrainData() const {
    // Data set explicitly wins over the Terrain component's.
    if (data_) return data_;
    if (auto* terrain = GetComponent<Terrain>()) return terrain->sharedTerrainData();
    return nullptr;
}

void TerrainCollider::SetTerrainData(std::shared_ptr<TerrainData> data) { data_ = std::move(data); }

Bounds TerrainCollider::ComputeWorldBounds() const {
    auto data = terrainData();
    Vector3 corner = transform()->position();
    // Without data the box is an empty one at the object's position.
    if (!data) return Bounds(corner, Vector3());
    const float* heights = data->heightsData();
    size_t count = static_cast<size_t>(data->heightmapResolution()) *
                   static_cast<size_t>(data->heightmapResolution());
    // Scans the whole square height array on each call. Heights are fractions of size.y: 0.1 to
    // 0.5 with size.y 100 spans 10 to 50 m above the corner.
    auto [low, high] = std::minmax_element(heights, heights + count);
    Vector3 size = data->size();
    Bounds b;
    b.SetMinMax(corner + Vector3(0, *low * size.y, 0),
                corner + Vector3(size.x, *high * size.y, size.z));
    return b;
}

} // namespace platform

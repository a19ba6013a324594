#pragma once

#include "platform/mesh/TerrainData.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace platform {

/// A static heightfield over a terrain's own height array, placed at its object's world
/// position. Without data of its own it uses the Terrain component on the same object. New
/// heights are seen at the next physics step, and bodies over the changed area are woken.
class TerrainCollider : public Collider {
    GW_OBJECT(TerrainCollider, Collider)
public:
    std::shared_ptr<TerrainData> terrainData() const;
    void SetTerrainData(std::shared_ptr<TerrainData> data);

    Bounds ComputeWorldBounds() const override;

private:
    std::shared_ptr<TerrainData> data_;
};

} // namespace platform

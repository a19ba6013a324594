#pragma once

#include "platform/core/Behaviour.h"
#include "platform/mesh/TerrainData.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A heightmap terrain placed with its corner of least x and z at its object's world position
/// (rotation and scale of the object are not applied).
///
/// From scene data: `heightmap` names a raw file in content of heightmapResolution² 16-bit
/// little-endian samples, row by row (0..65535 maps to 0..1); without it the terrain is flat
/// at `flatHeight`. Every alphamap cell starts with `layerWeights` (missing layers 0).
class Terrain : public Behaviour {
    GW_OBJECT(Terrain, Behaviour)
public:
    std::string heightmap;            ///< content path of the raw 16-bit heightmap, or empty
    int heightmapResolution = 513;    ///< samples per side
    Vector3 size = {1000, 600, 1000}; ///< metres: width, height range, length
    int alphamapResolution = 512;     ///< cells per side
    int alphamapLayers = 4;
    std::vector<float> layerWeights; ///< initial weights of every cell
    float flatHeight = 0;            ///< normalised height of a terrain without a heightmap

    /// The terrain's data (made from the fields when the component goes live, or set in code).
    TerrainData* terrainData() const { return data_.get(); }
    std::shared_ptr<TerrainData> sharedTerrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<TerrainData> data) { data_ = std::move(data); }

    /// World position of the terrain's corner.
    Vector3 GetPosition() const;
    /// Terrain height in metres under a world position, relative to the terrain's own y.
    float SampleHeight(const Vector3& worldPosition) const;

    /// Builds data from the fields now (called when the component goes live).
    void BuildFromFields();

protected:
    void OnAttached() override;

private:
    std::shared_ptr<TerrainData> data_;
};

} // namespace platform

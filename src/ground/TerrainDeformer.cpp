#include "ground/TerrainDeformer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(TerrainDeformer) {
    t.Field("terrainDeformationTextureNum", &TerrainDeformer::terrainDeformationTextureNum);
    t.Method("ResetTerrainData", &TerrainDeformer::ResetTerrainData);
}

platform::Ref<TerrainDeformer> TerrainDeformer::Instance;

namespace {

/// The part of a rectangle [start, start + size) that lies on a map of `limit` cells.
struct Span {
    int first = 0; ///< first map index inside
    int count = 0; ///< number of indices inside (0: nothing of it is on the map)
};

Span Clip(int start, int size, int limit) {
    int first = std::max(start, 0);
    int last = std::min(start + size, limit); // exclusive
    return {first, std::max(0, last - first)};
}

/// A crater's square of cells on one map (heights or alphamap) of `mapWidth` x `mapHeight`
/// cells over a terrain of `size`, clipped to the map. `centre` is the crater's centre in
/// cells; `crater` its width in metres.
struct CraterArea {
    CraterArea(const platform::Vector3& centre, const platform::Vector3& size, int mapWidth,
               int mapHeight, float crater)
        : cellsPerMetreX(mapWidth / size.x), cellsPerMetreZ(mapHeight / size.z) {
        int width = static_cast<int>(cellsPerMetreX * crater);
        int length = static_cast<int>(cellsPerMetreZ * crater);
        halfW = width / 2;
        halfL = length / 2;
        startX = static_cast<int>(centre.x - halfW);
        startZ = static_cast<int>(centre.z - halfL);
        columns = Clip(startX, width, mapWidth);
        rows = Clip(startZ, length, mapHeight);
    }

    bool empty() const { return columns.count == 0 || rows.count == 0; }

    /// Metres from the crater's centre to the cell at (row, column) of the clipped area; the
    /// profile is that of the whole crater, also where the map's edge cuts it.
    float Distance(int row, int column) const {
        int i = rows.first + row - startZ; // row of the unclipped crater rectangle
        int j = columns.first + column - startX;
        float dx = (j - halfW) / cellsPerMetreX;
        float dz = (i - halfL) / cellsPerMetreZ;
        return std::sqrt(dx * dx + dz * dz);
    }

    float cellsPerMetreX, cellsPerMetreZ;
    int halfW = 0, halfL = 0, startX = 0, startZ = 0;
    Span columns, rows;
};

} // namespace

void TerrainDeformer::Awake() { Instance = this; }

void TerrainDeformer::Start() {
    terr = GetComponent<platform::Terrain>();
    platform::TerrainData* data = LiveData();
    if (!data) {
        platform::Log::Error(GetName() +
                             ": TerrainDeformer needs a Terrain with data on its object");
        return;
    }
    hmWidth = data->heightmapWidth();
    hmHeight = data->heightmapHeight();
    alphaMapWidth = data->alphamapWidth();
    alphaMapHeight = data->alphamapHeight();
    numOfAlphaLayers = data->alphamapLayers();
    heightMapBackup = data->GetHeights(0, 0, hmWidth, hmHeight);
    alphaMapBackup = data->GetAlphamaps(0, 0, alphaMapWidth, alphaMapHeight);
}

void TerrainDeformer::OnDisable() { ResetTerrainData(); }

void TerrainDeformer::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void TerrainDeformer::OnApplicationQuit() {
#ifndef NDEBUG
    ResetTerrainData();
#endif
}

platform::TerrainData* TerrainDeformer::LiveData() const {
    return terr ? terr->terrainData() : nullptr;
}

void TerrainDeformer::ResetTerrainData() {
    platform::TerrainData* data = LiveData();
    // Before the first frame nothing was saved and nothing can have been dug.
    if (!data || heightMapBackup.empty()) return;
    // A terrain whose resolution changed since the backup cannot take it back whole.
    if (data->heightmapWidth() != hmWidth || data->alphamapWidth() != alphaMapWidth ||
        data->alphamapLayers() != numOfAlphaLayers) {
        platform::Log::Warning(GetName() + ": terrain resolution changed; backup not restored");
        return;
    }
    data->SetHeights(0, 0, heightMapBackup);
    if (!alphaMapBackup.empty()) data->SetAlphamaps(0, 0, alphaMapBackup);
}

platform::Vector3
TerrainDeformer::GetNormalizedPositionRelativeToTerrain(const platform::Vector3& pos,
                                                        const platform::Terrain& terrain) {
    platform::Vector3 size = terrain.terrainData() ? terrain.terrainData()->size() : terrain.size;
    platform::Vector3 local = pos - terrain.GetPosition();
    return {local.x / size.x, local.y / size.y, local.z / size.z};
}

platform::Vector3 TerrainDeformer::GetRelativeTerrainPositionFromPos(
    const platform::Vector3& pos, const platform::Terrain& terrain, int mapWidth, int mapHeight) {
    platform::Vector3 normalized = GetNormalizedPositionRelativeToTerrain(pos, terrain);
    return {normalized.x * mapWidth, 0, normalized.z * mapHeight};
}

void TerrainDeformer::DestroyTerrain(const platform::Vector3& pos, float craterSizeInMeters,
                                     bool dig) {
    if (!LiveData() || heightMapBackup.empty()) {
        platform::Log::Warning(GetName() + ": DestroyTerrain before the terrain was read");
        return;
    }
    if (!std::isfinite(craterSizeInMeters) || craterSizeInMeters <= 0 || !std::isfinite(pos.x) ||
        !std::isfinite(pos.z))
        return;
    DeformTerrain(pos, craterSizeInMeters, dig);
    TextureDeformation(pos, craterSizeInMeters * 1.5f);
}

void TerrainDeformer::DeformTerrain(const platform::Vector3& pos, float crater, bool dig) {
    platform::TerrainData* data = LiveData();
    platform::Vector3 size = data->size();
    CraterArea area(GetRelativeTerrainPositionFromPos(pos, *terr, hmWidth, hmHeight), size, hmWidth,
                    hmHeight, crater);
    if (area.empty()) return;
    const Span& columns = area.columns;
    const Span& rows = area.rows;
    heightScratch_ = data->GetHeights(columns.first, rows.first, columns.count, rows.count);

    float radius = crater * 0.5f;
    float depth = radius / size.y;
    std::uniform_real_distribution<float> roughness(0.0f, 1.0f);
    for (int row = 0; row < rows.count; ++row) {
        for (int column = 0; column < columns.count; ++column) {
            float d = area.Distance(row, column);
            if (d >= radius) continue;
            float m = (radius - d) / radius + 0.1f + roughness(random_) * 0.1f;
            m = std::clamp(m, 0.0f, 1.0f);
            float& h = heightScratch_[row][column];
            h = dig ? std::clamp(h + (depth * m) / -3.0f, 0.0f, 1.0f)
                    : std::clamp(h + depth * m, 0.0f, 1.0f);
        }
    }
    data->SetHeights(columns.first, rows.first, heightScratch_);
}

void TerrainDeformer::TextureDeformation(const platform::Vector3& pos, float crater) {
    platform::TerrainData* data = LiveData();
    // A layer index outside the terrain's layers would leave the circle with no weight at all.
    if (terrainDeformationTextureNum < 0 || terrainDeformationTextureNum >= numOfAlphaLayers)
        return;
    CraterArea area(GetRelativeTerrainPositionFromPos(pos, *terr, alphaMapWidth, alphaMapHeight),
                    data->size(), alphaMapWidth, alphaMapHeight, crater);
    if (area.empty()) return;
    const Span& columns = area.columns;
    const Span& rows = area.rows;
    alphaScratch_ = data->GetAlphamaps(columns.first, rows.first, columns.count, rows.count);

    float radius = crater * 0.5f;
    for (int row = 0; row < rows.count; ++row) {
        for (int column = 0; column < columns.count; ++column) {
            if (area.Distance(row, column) >= radius) continue;
            std::vector<float>& weights = alphaScratch_[row][column];
            for (int k = 0; k < numOfAlphaLayers; ++k)
                weights[k] = k == terrainDeformationTextureNum ? 1.0f : 0.0f;
        }
    }
    data->SetAlphamaps(columns.first, rows.first, alphaScratch_);
}

} // namespace Construction

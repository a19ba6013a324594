#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/mesh/Terrain.h"
#include "platform/mesh/TerrainData.h"

#include <random>

namespace Construction {

/// Digs craters into the heightmap terrain on its own object and paints the dug ground.
///
/// The terrain's heights and textures are saved on the first frame and written back when the
/// behaviour is disabled, so every run of the map starts from the authored terrain. A crater
/// that reaches past the edge of the map is clipped to the map: the part inside is dug with the
/// same profile, the part outside is ignored.
class TerrainDeformer : public platform::Behaviour {
    GW_OBJECT(TerrainDeformer, platform::Behaviour)
public:
    /// The active terrain deformer (the last one created), or null.
    static platform::Ref<TerrainDeformer> Instance;

    int terrainDeformationTextureNum = 1; ///< texture layer painted into dug ground

    platform::Ref<platform::Terrain> terr;     ///< set on the first frame
    int hmWidth = 0, hmHeight = 0;             ///< heightmap samples, set on the first frame
    int alphaMapWidth = 0, alphaMapHeight = 0; ///< alphamap cells, set on the first frame
    int numOfAlphaLayers = 0;
    platform::HeightRect heightMapBackup; ///< the whole heightmap as of the first frame
    platform::AlphaRect alphaMapBackup;   ///< the whole alphamap as of the first frame

    /// Lowers (dig) or raises a circular crater of the given diameter (metres) around a world
    /// position, then paints the dug-ground layer in a circle 1.5 times as wide.
    void DestroyTerrain(const platform::Vector3& pos, float craterSizeInMeters, bool dig);
    /// Writes the saved heights and textures back to the terrain.
    void ResetTerrainData();

    /// World position -> 0..1 across the terrain on each axis.
    static platform::Vector3
    GetNormalizedPositionRelativeToTerrain(const platform::Vector3& pos,
                                           const platform::Terrain& terrain);
    /// World position -> map cells (x, 0, z) of a map of mapWidth × mapHeight cells.
    static platform::Vector3 GetRelativeTerrainPositionFromPos(const platform::Vector3& pos,
                                                               const platform::Terrain& terrain,
                                                               int mapWidth, int mapHeight);

    /// Seeds the roughness of the crater floor (tests use it to get repeatable craters).
    void SeedRandom(unsigned seed) { random_.seed(seed); }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void DeformTerrain(const platform::Vector3& pos, float craterSizeInMeters, bool dig);
    void TextureDeformation(const platform::Vector3& pos, float craterSizeInMeters);
    platform::TerrainData* LiveData() const;

    std::mt19937 random_{std::random_device{}()};
    platform::HeightRect heightScratch_; ///< reused between craters
    platform::AlphaRect alphaScratch_;
};

} // namespace Construction

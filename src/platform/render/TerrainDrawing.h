#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace platform {

class Terrain;
class TerrainData;
class Texture2D;
struct RenderStats;

/// The GPU side of the terrains (used by the OpenGL renderer). Each terrain is one vertex
/// buffer holding a block per chunk; only the chunks the terrain data reports as changed are
/// rebuilt, and the whole terrain is drawn with one call. The alphamap is a texture of up to
/// four layer weights, uploaded again when any of its chunks changes.
class TerrainDrawing {
public:
    /// Finds the active terrains and brings their GPU copies up to date.
    void Collect();
    /// Draws every terrain with the bound depth program (shadow map).
    void DrawDepth(RenderStats& stats);
    /// Draws every terrain with the bound terrain program.
    void Draw(uint32_t program, const std::function<uint32_t(Texture2D*)>& textureId,
              RenderStats& stats);
    /// Frees every GPU object.
    void Release();

private:
    struct GpuTerrain {
        Ref<Terrain> terrain;
        const TerrainData* data = nullptr;
        uint64_t structureVersion = 0;
        uint64_t heightSerial = 0;
        uint64_t alphaSerial = 0;
        uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0, alphamap = 0;
        int indexCount = 0;
        int blockVertices = 0;
        bool seen = false;
    };
    void Rebuild(GpuTerrain& gpu, const TerrainData& data);
    void UploadChunk(GpuTerrain& gpu, const TerrainData& data, int chunk);
    void UploadAlphamap(GpuTerrain& gpu, const TerrainData& data);
    void Free(GpuTerrain& gpu);
    void SetModel(const GpuTerrain& gpu);

    std::unordered_map<const Terrain*, GpuTerrain> terrains_;
    std::vector<Terrain*> active_;
    std::vector<int> changed_;
    std::vector<float> vertices_;
    std::vector<uint8_t> alphaPixels_;
};

} // namespace platform

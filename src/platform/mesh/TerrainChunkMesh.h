#pragma once

#include "platform/mesh/TerrainData.h"

namespace platform {

class Mesh;

/// Builds the drawable surface of one terrain chunk (see TerrainData's change tracking):
/// (kChunkCells + 1)² vertices at most, in metres relative to the terrain's corner, normals
/// from the neighbouring heights (across chunk borders, so seams match), uv 0..1 over the
/// whole terrain, two triangles per cell wound clockwise seen from above.
class TerrainChunkMesh {
public:
    /// Fills `mesh` with the chunk; reuses the mesh's arrays' capacity where it can.
    static void Build(const TerrainData& data, int chunk, Mesh& mesh);
    /// Only the positions and normals (the triangles of a chunk never change).
    static void BuildVertices(const TerrainData& data, int chunk, std::vector<Vector3>& positions,
                              std::vector<Vector3>& normals);
};

} // namespace platform

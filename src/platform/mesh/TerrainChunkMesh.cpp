/*
 * Turns the samples of one terrain chunk into a mesh. `BuildVertices` makes positions and normals
 * and can be used alone when only the heights changed; `Build` calls it, then adds uv and
 * triangles and loads everything into the mesh. Both walk the range from `ChunkSamples` row by
 * row, z outside and x inside, and the triangle indices depend on that shared order.
 */
#include "platform/mesh/TerrainChunkMesh.h"

#include "platform/mesh/Mesh.h"

namespace platform {

void TerrainChunkMesh::BuildVertices(const TerrainData& data, int chunk,
                                     std::vector<Vector3>& positions,
                                     std::vector<Vector3>& normals) {
    int x0, z0, x1, z1;
    data.ChunkSamples(chunk, x0, z0, x1, z1);
    Vector3 size = data.size();
    // n samples span n - 1 cells: 33 samples across 320 m are 10 m apart.
    float cellX = size.x / static_cast<float>(data.heightmapResolution() - 1);
    float cellZ = size.z / static_cast<float>(data.heightmapResolution() - 1);
    // Clearing keeps the capacity, so a caller that passes the same vectors again can avoid new
    // allocations.
    positions.clear();
    normals.clear();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            positions.emplace_back(static_cast<float>(x) * cellX, data.GetHeight(x, z),
                                   static_cast<float>(z) * cellZ);
            // Central differences (clamped at the map's edge).
            float dx = (data.GetHeight(x + 1, z) - data.GetHeight(x - 1, z)) / (2 * cellX);
            float dz = (data.GetHeight(x, z + 1) - data.GetHeight(x, z - 1)) / (2 * cellZ);
            // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz). Ground rising 1 m per
            // metre along x gives (-1, 1, 0), or about (-0.71, 0.71, 0) at unit length.
            normals.push_back(Vector3(-dx, 1, -dz).normalized());
        }
}

void TerrainChunkMesh::Build(const TerrainData& data, int chunk, Mesh& mesh) {
    std::vector<Vector3> positions, normals;
    BuildVertices(data, chunk, positions, normals);
    int x0, z0, x1, z1;
    data.ChunkSamples(chunk, x0, z0, x1, z1);
    // The sample range includes both ends, hence the + 1; there is one cell fewer than samples
    // each way.
    int width = x1 - x0 + 1, height = z1 - z0 + 1;
    std::vector<Vector2> uv;
    uv.reserve(positions.size());
    float last = static_cast<float>(data.heightmapResolution() - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            uv.emplace_back(static_cast<float>(x) / last, static_cast<float>(z) / last);
    std::vector<int32_t> triangles;
    triangles.reserve(static_cast<size_t>((width - 1) * (height - 1) * 6));
    for (int z = 0; z + 1 < height; ++z)
        for (int x = 0; x + 1 < width; ++x) {
            // With a width of 33, the first cell has a = 0 and b = 33, giving triangles 0, 33, 34
            // and 0, 34, 1.
            int a = z * width + x, b = a + width;
            triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    // Emptied first because the mesh may hold a larger chunk: `SetVertices` would drop triangles
    // past the new count with a warning. The new triangles go in after the vertices they are
    // checked against.
    mesh.SetTriangles({});
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
}

} // namespace platform

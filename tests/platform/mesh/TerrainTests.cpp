/*
 * Covers terrain from its stored samples to the mesh built from them. TerrainData takes rectangles
 * of heights and layer weights, clips or refuses bad ones, and records which chunks changed so
 * that several consumers can each catch up at their own pace. The Terrain component fills such
 * data from a scene file and a raw heightmap, and TerrainChunkMesh turns one chunk into a mesh.
 * Rectangles are indexed [row][column], that is z before x, while method arguments give x first;
 * mixing the two is the easiest mistake to make here.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Terrain.h"
#include "platform/mesh/TerrainChunkMesh.h"
#include "platform/mesh/TerrainData.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Heights are samples at cell corners and layer weights belong to cells, so the alphamap is one
// smaller: 65 samples span 64 cells. The name "site" is part of the warning text that a test below
// expects.
std::shared_ptr<TerrainData> MakeData(int resolution, Vector3 size = {100, 10, 100}) {
    auto data = std::make_shared<TerrainData>();
    data->name = "site";
    data->SetHeightmapResolution(resolution);
    data->SetSize(size);
    data->SetAlphamapResolution(resolution - 1, 3);
    return data;
}

// Lets a test compare sets of chunk indices without depending on the order in which they are
// reported.
std::vector<int> Sorted(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

TEST(TerrainData, HeightsRectanglesAreRowColumnAndClamped) {
    TestWorld test;
    auto data = MakeData(65);
    // Row = z, column = x: a 2-row, 3-column rectangle at column 4, row 10.
    data->SetHeights(4, 10, HeightRect{{0.1f, 0.2f, 0.3f}, {0.4f, 1.5f, -2.0f}});
    // Column 6 is the third value of the row at z = 10, so x = 4 + 2 and the value is 0.3.
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(6, 10), 0.3f);
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(4, 11), 0.4f);
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(5, 11), 1.0f) << "clamped to 0..1";
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(6, 11), 0.0f);
    // 0.3 of a size.y of 10 gives 3.
    EXPECT_FLOAT_EQ(data->GetHeight(6, 10), 3.0f) << "metres = normalised x size.y";
    // The arguments are x, z, width, height, but the result comes back as 2 rows of 3 columns.
    HeightRect read = data->GetHeights(4, 10, 3, 2);
    ASSERT_EQ(read.size(), 2u);
    ASSERT_EQ(read[0].size(), 3u);
    EXPECT_FLOAT_EQ(read[0][1], 0.2f);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(TerrainData, RectanglesOutsideTheMapAreClippedWithAWarning) {
    TestWorld test;
    auto data = MakeData(33);
    // A crater centred on the corner: the inside part is written, the rest skipped.
    HeightRect crater(4, std::vector<float>(4, 0.5f));
    // Four samples from -2 cover -2..1 on both axes. Only 0..1 lies on the map, so (1, 1) is
    // written and (2, 2) stays at 0.
    data->SetHeights(-2, -2, crater);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "TerrainData site: heights rectangle (-2, -2, 4 x 4) reaches "
                                  "outside the map; clipped"));
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(2, 2), 0.0f);
    // Reading past the edge keeps the requested shape, so callers indexing it stay in bounds.
    HeightRect read = data->GetHeights(30, 30, 6, 5);
    // A 33-sample map ends at index 32, so only columns and rows 30..32 exist; the result still
    // has the 5 rows of 6 that were asked for.
    EXPECT_EQ(read.size(), 5u);
    EXPECT_EQ(read[4].size(), 6u);
    // Entirely outside: nothing written, no crash.
    data->SetHeights(100, 100, crater);
    data->SetHeights(0, 0, HeightRect{{NAN}});
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(0, 0), 0.5f) << "non-finite rectangle refused";

    AlphaRect paint(2, std::vector<std::vector<float>>(2, {0, 1, 0}));
    // With 33 height samples there are 32 weight cells, 0..31. A 2 x 2 patch at (31, 31) therefore
    // leaves a single cell inside the map, and that one is still painted.
    data->SetAlphamaps(31, 31, paint);
    AlphaRect cells = data->GetAlphamaps(31, 31, 1, 1);
    EXPECT_EQ(cells[0][0], (std::vector<float>{0, 1, 0}));
    data->SetAlphamaps(0, 0, AlphaRect{{{1, 0}}});
    // The patch had two weights where the data has three layers. The cell keeps its starting
    // value, which is full weight on the first layer.
    EXPECT_EQ(data->GetAlphamaps(0, 0, 1, 1)[0][0], (std::vector<float>{1, 0, 0}))
        << "wrong layer count refused";
}

TEST(TerrainData, ChangesMarkOnlyTheTouchedChunksPerConsumer) {
    auto data = MakeData(129); // 4 x 4 chunks of 32 cells
    ASSERT_EQ(data->chunksPerSide(), 4);
    // Each consumer owns a counter recording how far it has read. Collecting advances only the
    // counter passed in, so the renderer cannot use up changes that the collider has not seen. A
    // counter of 0 means nothing has been read yet.
    uint64_t renderer = 0, collider = 0;
    std::vector<int> changed;
    data->CollectChangedHeightChunks(renderer, changed);
    EXPECT_EQ(changed.size(), 16u) << "a fresh consumer builds everything";
    changed.clear();
    data->CollectChangedHeightChunks(collider, changed);
    changed.clear();

    // Samples 40..42 divided by 32 fall in column 1 and row 1, and the chunk index is row * 4 +
    // column = 5.
    data->SetHeights(40, 40, HeightRect(3, std::vector<float>(3, 0.2f))); // inside chunk (1, 1)
    // Sample 64 is both the last column of chunk 1 and the first of chunk 2. Both must be rebuilt,
    // or a crack would open between them.
    data->SetHeights(64, 10, HeightRect{{0.3f}}); // on the border of chunks (1, 0) and (2, 0)
    data->CollectChangedHeightChunks(renderer, changed);
    EXPECT_EQ(Sorted(changed), (std::vector<int>{1, 2, 5}));
    changed.clear();
    data->CollectChangedHeightChunks(renderer, changed);
    EXPECT_TRUE(changed.empty()) << "consumed";
    data->CollectChangedHeightChunks(collider, changed);
    EXPECT_EQ(Sorted(changed), (std::vector<int>{1, 2, 5})) << "the other consumer still sees it";

    int x0, z0, x1, z1;
    data->ChunkSamples(5, x0, z0, x1, z1);
    // Chunk 5 is column 1, row 1. Both ends are inclusive, 32..64, so neighbouring chunks share
    // their border samples.
    EXPECT_EQ(std::vector<int>({x0, z0, x1, z1}), (std::vector<int>{32, 32, 64, 64}));

    changed.clear();
    uint64_t alpha = 0;
    data->CollectChangedAlphaChunks(alpha, changed);
    changed.clear();
    // Cell 127 / 32 is column 3 in row 0, so chunk 3 alone is reported. Weights are collected
    // through their own call and counter, apart from the heights.
    data->SetAlphamaps(127, 0, AlphaRect{{{0, 0, 1}}});
    data->CollectChangedAlphaChunks(alpha, changed);
    EXPECT_EQ(changed, (std::vector<int>{3}));
}

TEST(TerrainData, InterpolatedHeight) {
    auto data = MakeData(3, {20, 10, 20});
    data->SetHeights(0, 0, HeightRect{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    EXPECT_FLOAT_EQ(data->GetInterpolatedHeight(0.5f, 0.5f), 10.0f);
    // 0.25 of the 2 cells is sample position 0.5, halfway between a height of 0 and the peak of 1,
    // times size.y of 10 makes 5.
    EXPECT_FLOAT_EQ(data->GetInterpolatedHeight(0.25f, 0.5f), 5.0f);
    // Half a cell from the peak on both axes gives a weight of 0.5 * 0.5 = 0.25, hence 2.5. A
    // surface split into triangles would give another value here.
    EXPECT_FLOAT_EQ(data->GetInterpolatedHeight(0.25f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(data->GetInterpolatedHeight(2.0f, -1.0f), 0.0f) << "clamped to the map";
}

TEST(Terrain, LoadsARawHeightmapFromTheSceneFile) {
    TestWorld test;
    // 3 x 3 samples, little-endian 16-bit: centre at full height, one corner at half.
    std::string raw(18, '\0');
    // Two bytes per sample in row order: bytes 8 and 9 are sample 4, row 1, column 1, holding
    // 0xffff, the full height.
    raw[8] = '\xff';
    raw[9] = '\xff';
    // Bytes 16 and 17 are sample 8, the corner (2, 2). Low byte first they read 0x7fff, and 32767
    // / 65535 is just under 0.5, hence the tolerance when it is checked.
    raw[16] = '\xff';
    raw[17] = '\x7f';
    test.WriteContent("terrain/tiny.r16", raw);
    test.WriteContent("scenes/t.json", R"({ "objects": [
      { "name": "Ground", "transform": { "position": [100, 5, 200] },
        "components": [ { "type": "Terrain", "heightmap": "terrain/tiny.r16",
          "heightmapResolution": 3, "size": [20, 10, 20], "alphamapResolution": 4,
          "alphamapLayers": 2, "layerWeights": [0.25, 0.75] } ] },
      { "name": "Broken", "components": [ { "type": "Terrain", "heightmap": "terrain/tiny.r16",
          "heightmapResolution": 5, "size": [20, 10, 20] } ] } ] })");
    // The load succeeds although the object "Broken" has an unsuitable heightmap, because that is
    // only a warning.
    ASSERT_TRUE(test.world().LoadSceneNow("t"));
    auto* terrain = GameObject::Find("Ground")->GetComponent<Terrain>();
    TerrainData* data = terrain->terrainData();
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->GetHeightNormalized(1, 1), 1.0f);
    EXPECT_NEAR(data->GetHeightNormalized(2, 2), 0.5f, 1e-4f);
    // The object stands at (100, 5, 200), so the world point is 10 of 20 along both sides, the
    // centre peak. The answer is 10 and not 15: the height is measured from the terrain's own
    // base, without the object's y.
    EXPECT_FLOAT_EQ(terrain->SampleHeight({110, 0, 210}), 10.0f);
    // layerWeights fills the map, as its last cell (3, 3) shows.
    EXPECT_EQ(data->GetAlphamaps(3, 3, 1, 1)[0][0], (std::vector<float>{0.25f, 0.75f}));

    // A heightmap of the wrong size gives a flat terrain and a warning, not a crash.
    auto* broken = GameObject::Find("Broken")->GetComponent<Terrain>();
    EXPECT_FLOAT_EQ(broken->terrainData()->GetHeightNormalized(2, 2), 0.0f);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "Terrain Broken: heightmap terrain/tiny.r16 has 18 bytes, "
                                  "expected 50 for 5 x 5 16-bit samples; flat terrain used"));
}

TEST(TerrainChunkMesh, ChunkSurfaceFollowsTheHeightsAndFacesUp) {
    auto data = MakeData(65, {64, 10, 64}); // 2 x 2 chunks, one metre per cell
    data->SetHeights(40, 40, HeightRect{{1.0f}});
    Mesh* mesh = Mesh::Create("chunk");
    // Index 3 is row 1, column 1 with two chunks per side.
    TerrainChunkMesh::Build(*data, 3, *mesh); // chunk (1, 1): samples 32..64
    // 32 cells need 33 samples per side, and each cell becomes two triangles of three indices.
    EXPECT_EQ(mesh->vertexCount(), 33 * 33);
    EXPECT_EQ(mesh->triangles().size(), 32u * 32u * 6u);
    // Vertices are stored row by row, 33 to a row, counted from the chunk's first sample: 8 * 33 +
    // 8 = 272. The positions checked below are still relative to the whole terrain, so x is 40 and
    // not 8.
    const Vector3& peak = mesh->vertices()[(40 - 32) * 33 + (40 - 32)];
    EXPECT_FLOAT_EQ(peak.x, 40);
    EXPECT_FLOAT_EQ(peak.z, 40);
    EXPECT_FLOAT_EQ(peak.y, 10);
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        ASSERT_GT(Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0);
    // One sample to the right of the peak the ground falls towards +x, so the normal must lean
    // that way.
    EXPECT_GT(mesh->normals()[(40 - 32) * 33 + (41 - 32)].x, 0.1f) << "slopes away from the peak";
    Mesh::Release(mesh);
}

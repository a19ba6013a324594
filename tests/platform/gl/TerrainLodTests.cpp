// Level of detail of the terrain drawing, through OpenGL: these tests need a display and skip
// themselves without one.
#include "HiddenWindowTest.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/TerrainDrawing.h"
#include "platform/gl/Window.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "platform/mesh/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace platform;
using testing_support::TestWorld;

namespace {

// The game map's layout: 1025 samples over 1024 m, 32 x 32 chunks of 32 cells.
constexpr int kSamples = 1025;
constexpr float kMapSize = 1024;
constexpr int kFullDetailTriangles = 32 * 32 * 32 * 32 * 2;

class TerrainLodTest : public render_tests::HiddenWindowTest {
protected:
    /// The map-sized terrain; `rough` gives every sample its own height (up to 12 m), so
    /// that every coarser level departs from the samples along every chunk border.
    std::shared_ptr<TerrainData> MakeMap(bool rough) {
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kSamples);
        data->SetSize({kMapSize, 40, kMapSize});
        data->SetAlphamapResolution(64, 2);
        std::vector<float> heights(static_cast<size_t>(kSamples) * kSamples, 0.25f);
        if (rough) {
            uint32_t state = 12345;
            for (float& h : heights) {
                state = state * 1664525u + 1013904223u;
                h = 0.1f + 0.3f * static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
            }
        }
        data->SetHeights(0, 0, kSamples, kSamples, heights.data());
        GameObject::Create("Ground")->AddComponent<Terrain>()->SetTerrainData(data);
        return data;
    }

    Camera* MakeCamera(RenderTexture& target, const Vector3& position, const Vector3& euler) {
        auto* camera = test.Make<Camera>("Camera");
        camera->targetTexture = &target;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(1, 0, 1, 1);
        camera->transform()->SetPosition(position);
        camera->transform()->SetEulerAngles(euler);
        return camera;
    }

    MeshRenderer* MakeCube(const Vector3& position, const Color& color, float size) {
        auto* object = GameObject::Create("Cube");
        object->transform()->SetPosition(position);
        object->transform()->SetLocalScale(Vector3(size, size, size));
        object->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Get("cube"));
        auto* cube = object->AddComponent<MeshRenderer>();
        cube->material.color = color;
        cube->material.lit = false;
        return cube;
    }
};

bool IsRed(const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
bool IsBackground(const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f; }

} // namespace

TEST_F(TerrainLodTest, FarGroundIsCoarserAndADugCraterNearTheCameraStillShows) {
    auto data = MakeMap(false);
    RenderTexture target(320, 180);
    // 20 m above the flat ground in the south of the map, looking north and down.
    Camera* camera = MakeCamera(target, {512, 30, 100}, {25, 0, 0});
    // A red block buried 2.5 m under the ground 30 m ahead, across two chunk borders.
    Vector3 block(512, 7, 130);
    MakeCube(block, Color::red(), 1);
    test.Step();
    renderer->Render(test.world());
    const RenderStats& stats = renderer->stats();
    EXPECT_LT(stats.triangles, kFullDetailTriangles / 20)
        << "nearly the whole map is in view, most of it far away";
    EXPECT_LT(stats.renderers, 32 * 32) << "chunks behind the camera are left out";
    EXPECT_LE(stats.drawCalls, 3) << "one call for the terrain, one for the block, the UI";
    Texture2D picture;
    ASSERT_TRUE(target.ReadPixels(picture));
    Vector3 onScreen = camera->WorldToScreenPoint(block + Vector3(0, 0.5f, 0));
    EXPECT_FALSE(
        IsRed(picture.GetPixel(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y))))
        << "the block is under the ground";

    // Dig a pit 8 m wide and 6 m deep over the block.
    HeightRect pit(9, std::vector<float>(9, 0.1f));
    data->SetHeights(508, 126, pit);
    renderer->Render(test.world());
    ASSERT_TRUE(target.ReadPixels(picture));
    EXPECT_TRUE(IsRed(picture.GetPixel(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y))))
        << "the block shows at the bottom of the pit";

    // Turned to the sky, the terrain is not drawn at all.
    camera->transform()->SetEulerAngles({-60, 0, 0});
    renderer->Render(test.world());
    EXPECT_LE(renderer->stats().triangles, 12) << "the block's batch at most";
    EXPECT_EQ(renderer->stats().renderers, 1) << "the block, no terrain chunk";
}

TEST_F(TerrainLodTest, TheShadowPassDrawsTheGroundCoarseToo) {
    MakeMap(false);
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    RenderTexture target(320, 180);
    Camera* camera = MakeCamera(target, {512, 30, 100}, {25, 0, 0});
    test.Step();
    ASSERT_EQ(Camera::main(), camera);
    renderer->Render(test.world());
    EXPECT_LT(renderer->stats().triangles, kFullDetailTriangles / 10) << "both passes";
    EXPECT_LE(renderer->stats().drawCalls, 3) << "one call a pass, the UI";
}

TEST_F(TerrainLodTest, FlatGroundIsCoarseEvenNearTheCamera) {
    // Flat ground drawn at any stride is the same picture: every chunk goes at the coarsest
    // (2 x 2 cells, 8 triangles, and at most the skirts' 4 x 2 segments, 16 more) wherever
    // it is.
    auto data = MakeMap(false);
    RenderTexture target(320, 180);
    MakeCamera(target, {512, 30, 100}, {25, 0, 0});
    test.Step();
    renderer->Render(test.world());
    EXPECT_LE(renderer->stats().triangles, renderer->stats().renderers * 24);

    // A mound 4 m high right in front of the camera keeps its chunk at full detail.
    data->SetHeights(508, 120, HeightRect(9, std::vector<float>(9, 0.35f)));
    renderer->Render(test.world());
    EXPECT_GT(renderer->stats().triangles, 2 * 32 * 32);
}

TEST_F(TerrainLodTest, BordersBetweenChunksOfOneLevelHaveNoSkirts) {
    // The whole map from straight above at about 5.7 m a pixel: every chunk at stride 4
    // (8 x 8 cells, 128 triangles). Neighbours at one level share their border samples, so
    // no skirt is drawn; the gaps a skirt covers are the other test's.
    MakeMap(true);
    RenderTexture target(180, 180);
    Camera* camera = MakeCamera(target, {512, 100, 512}, {90, 0, 0});
    camera->orthographic = true;
    camera->orthographicSize = 512;
    test.Step();
    renderer->Render(test.world());
    EXPECT_EQ(renderer->stats().renderers, 32 * 32);
    EXPECT_EQ(renderer->stats().triangles, 32 * 32 * 128);
}

TEST_F(TerrainLodTest, OnlyGroundSteeperThanTheSunCastsShadows) {
    // A 128 m terrain (4 x 4 chunks) seen from straight above at two pixels a metre, the sun
    // 50 degrees above the horizon, travelling north (+z).
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(129);
    data->SetSize({128, 20, 128});
    data->SetAlphamapResolution(64, 1);
    GameObject::Create("Ground")->AddComponent<Terrain>()->SetTerrainData(data);
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({50, 0, 0});
    sun->shadowStrength = 1;
    RenderTexture target(256, 256);
    Camera* camera = MakeCamera(target, {64, 60, 64}, {90, 0, 0});
    camera->orthographic = true;
    camera->orthographicSize = 64;
    test.Step();
    auto trianglesWithShadows = [&](bool shadows) {
        sun->shadows = shadows;
        renderer->Render(test.world());
        return renderer->stats().triangles;
    };
    EXPECT_EQ(trianglesWithShadows(true), trianglesWithShadows(false))
        << "flat ground adds nothing to the shadow map";

    // A block 10 m tall on x 40..56, z 40..56 (its chunk is the second in each direction):
    // it and the chunks around it go into the map, and its shadow reaches about 8 m north.
    data->SetHeights(40, 40, HeightRect(17, std::vector<float>(17, 0.5f)));
    int without = trianglesWithShadows(false);
    int with = trianglesWithShadows(true);
    EXPECT_GT(with, without);
    EXPECT_LT(with - without, without) << "the chunks around the block only";
    Texture2D picture;
    ASSERT_TRUE(target.ReadPixels(picture));
    auto brightness = [&](float x, float z) {
        Vector3 p = camera->WorldToScreenPoint({x, 0, z});
        Color c = picture.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
        return c.r + c.g + c.b;
    };
    float shaded = brightness(48, 60);
    EXPECT_LT(shaded, brightness(48, 80) * 0.8f) << "the ground behind the block";
    EXPECT_LT(shaded, brightness(48, 30) * 0.8f) << "the ground in front of it";
}

TEST(TerrainLayersUsed, CountsTheLayersOfTheTexelsAChunkIsFilteredFrom) {
    // A 4 x 4 alphamap: layer 1 at texel (3, 0), layers 2 and 3 at (0, 3), nothing at
    // (1, 1), layer 0 everywhere else.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    auto texel = [&](int x, int z) { return &pixels[(z * 4 + x) * 4]; };
    for (int i = 0; i < 16; ++i)
        pixels[i * 4] = 255;
    texel(3, 0)[0] = 0, texel(3, 0)[1] = 255;
    texel(0, 3)[0] = 0, texel(0, 3)[2] = 100, texel(0, 3)[3] = 155;
    texel(1, 1)[0] = 0;
    struct Case {
        int x0, z0, x1, z1, layers;
    } cases[] = {
        {2, 2, 2, 2, 0b0001}, // the empty texel shows layer 0
        {0, 0, 2, 0, 0b0011}, // the ring filtered in reaches layer 1's texel
        {0, 0, 1, 0, 0b0001}, // one texel further west it does not
        {0, 2, 0, 2, 0b1101}, {0, 0, 3, 3, 0b1111},
        {3, 3, 9, 9, 0b0001}, // past the edge of the map
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainDrawing::LayersUsed(pixels, 4, c.x0, c.z0, c.x1, c.z1), c.layers)
            << c.x0 << "," << c.z0 << " .. " << c.x1 << "," << c.z1;
}

TEST_F(TerrainLodTest, GroundOfFewerLayersLooksAsWhenAllAreBlended) {
    // A 128 m terrain (4 x 4 chunks) seen from straight above at two pixels a metre: dirt
    // (layer 1) in the west, grass (layer 0) in the east, blended across x 62..66, over a
    // chunk border.
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(129);
    data->SetSize({128, 20, 128});
    data->SetAlphamapResolution(128, 4);
    GameObject::Create("Ground")->AddComponent<Terrain>()->SetTerrainData(data);
    test.Make<Light>("Sun")->transform()->SetEulerAngles({50, 30, 0});
    RenderTexture target(256, 256);
    Camera* camera = MakeCamera(target, {64, 60, 64}, {90, 0, 0});
    camera->orthographic = true;
    camera->orthographicSize = 64;
    test.Step();
    // With `everyLayer`, each chunk's centre texel weighs all four layers, so that every
    // chunk is drawn blending them all.
    auto draw = [&](bool everyLayer, Texture2D& picture) {
        AlphaRect weights(128, std::vector<std::vector<float>>(128, std::vector<float>(4, 0)));
        for (int z = 0; z < 128; ++z)
            for (int x = 0; x < 128; ++x) {
                float dirt = std::clamp((66.0f - static_cast<float>(x)) / 4, 0.0f, 1.0f);
                weights[z][x][0] = 1 - dirt;
                weights[z][x][1] = dirt;
            }
        for (int cz = 0; everyLayer && cz < 4; ++cz)
            for (int cx = 0; cx < 4; ++cx)
                weights[cz * 32 + 16][cx * 32 + 16] = {0.25f, 0.25f, 0.25f, 0.25f};
        data->SetAlphamaps(0, 0, weights);
        renderer->Render(test.world());
        ASSERT_TRUE(target.ReadPixels(picture));
    };
    Texture2D blended, fewer;
    draw(true, blended);
    int blendedCalls = renderer->stats().drawCalls;
    draw(false, fewer);
    EXPECT_GT(renderer->stats().drawCalls, blendedCalls) << "the dirt, the grass, the blend";
    int differing = 0;
    for (int y = 0; y < fewer.height(); ++y)
        for (int x = 0; x < fewer.width(); ++x) {
            // Away from the chunk centres' marks.
            float wx = static_cast<float>(x) / 2, wz = static_cast<float>(y) / 2;
            float dx = std::fabs(std::fmod(wx, 32.0f) - 16.5f),
                  dz = std::fabs(std::fmod(wz, 32.0f) - 16.5f);
            if (dx < 4 && dz < 4) continue;
            Color a = blended.GetPixel(x, y), b = fewer.GetPixel(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(TerrainLodTest, NoGapsBetweenChunksOfDifferentDetail) {
    // Rough ground seen from 60 m up at 45 degrees: the picture spans ground from about 15
    // to 300 m away, over four levels of detail, and nothing of the background may show
    // through. Each heading looks at the other side of the chunk borders.
    MakeMap(true);
    RenderTexture target(320, 180);
    Camera* camera = MakeCamera(target, {512, 76, 512}, {45, 0, 0});
    test.Step();
    for (float heading : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
        camera->transform()->SetEulerAngles({45, heading, 0});
        renderer->Render(test.world());
        Texture2D picture;
        ASSERT_TRUE(target.ReadPixels(picture));
        int gaps = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                gaps += IsBackground(picture.GetPixel(x, y)) ? 1 : 0;
        EXPECT_EQ(gaps, 0) << "heading " << heading;
        EXPECT_LT(renderer->stats().triangles, kFullDetailTriangles / 10) << "heading " << heading;
    }
}

TEST_F(TerrainLodTest, EditedChunksDrawWhatAFreshUploadDraws) {
    // A lit 128 m terrain seen from above at two pixels a metre: every chunk at full detail.
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(129);
    data->SetSize({128, 20, 128});
    data->SetAlphamapResolution(64, 1);
    GameObject::Create("Ground")->AddComponent<Terrain>()->SetTerrainData(data);
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({40, 60, 0});
    RenderTexture target(256, 256);
    Camera* camera = MakeCamera(target, {64, 60, 64}, {90, 0, 0});
    camera->orthographic = true;
    camera->orthographicSize = 64;
    test.Step();
    renderer->Render(test.world());

    // Steep mounds just inside a chunk, beside its west border, its south border and its
    // corner: they turn the normals of the neighbours' border samples as well.
    struct Edit {
        int x, z;
    };
    for (Edit edit : {Edit{33, 40}, Edit{70, 65}, Edit{97, 97}}) {
        HeightRect mound(4, std::vector<float>(4, 0.4f));
        data->SetHeights(edit.x, edit.z, mound);
    }
    renderer->Render(test.world());
    Texture2D edited;
    ASSERT_TRUE(target.ReadPixels(edited));

    // A renderer that has never seen the terrain uploads it whole.
    renderer.reset();
    std::string error;
    renderer = GlRenderer::Create(*window, &error);
    ASSERT_TRUE(renderer) << error;
    Renderer::SetCurrent(renderer.get());
    renderer->Render(test.world());
    Texture2D fresh;
    ASSERT_TRUE(target.ReadPixels(fresh));
    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x) {
            Color a = edited.GetPixel(x, y), b = fresh.GetPixel(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f;
        }
    EXPECT_EQ(differing, 0);
}

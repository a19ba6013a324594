#include "ground/TerrainDeformer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Construction;
using platform::LogLevel;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFlat = 0.5f;

/// A flat terrain at the origin with `samples` heights and `cells` alphamap cells a side over
/// `metres` × `metres`, 20 m of height range, two texture layers (layer 0 everywhere), and a
/// deformer that has had its first frame.
struct DiggableGround {
    std::shared_ptr<platform::TerrainData> data = std::make_shared<platform::TerrainData>();
    platform::Terrain* terrain = nullptr;
    TerrainDeformer* deformer = nullptr;

    DiggableGround(TestWorld& test, int samples, float metres, int cells) {
        data->SetHeightmapResolution(samples);
        data->SetSize({metres, 20, metres});
        data->SetAlphamapResolution(cells, 2);
        std::vector<float> flat(samples * samples, kFlat);
        data->SetHeights(0, 0, samples, samples, flat.data());
        auto* object = platform::GameObject::Create("Terrain");
        terrain = object->AddComponent<platform::Terrain>();
        terrain->SetTerrainData(data);
        object->AddComponent<platform::TerrainCollider>();
        deformer = object->AddComponent<TerrainDeformer>();
        deformer->SeedRandom(7);
        test.Step();
    }
    float Height(int column, int row) const { return data->GetHeightNormalized(column, row); }
    float Drop(int column, int row) const { return kFlat - Height(column, row); }
    float Weight(int column, int row, int layer) const {
        return data->GetAlphamaps(column, row, 1, 1)[0][0][layer];
    }
};

// A dig lowers the centre by a third of the radius (in normalised height: 5 m / 20 m / 3).
constexpr float kCentreDrop = 5.0f / 20.0f / 3.0f;

} // namespace

TEST(TerrainDeformer, RegistersAsInstanceAndSavesTheTerrainOnItsFirstFrame) {
    TestWorld test;
    DiggableGround ground(test, 65, 65, 65);
    EXPECT_EQ(TerrainDeformer::Instance.get(), ground.deformer);
    EXPECT_EQ(ground.deformer->hmWidth, 65);
    EXPECT_EQ(ground.deformer->alphaMapHeight, 65);
    EXPECT_EQ(ground.deformer->numOfAlphaLayers, 2);
    ASSERT_EQ(ground.deformer->heightMapBackup.size(), 65u);
    EXPECT_EQ(ground.deformer->heightMapBackup[3].size(), 65u);
    EXPECT_EQ(ground.deformer->alphaMapBackup[64][64].size(), 2u);
}

// One sample per metre: the crater of 10 m at (30, 30) spans columns and rows 25..34.
TEST(TerrainDeformer, CraterProfileFallsOffLinearlyAndLeavesTheRim) {
    TestWorld test;
    DiggableGround ground(test, 65, 65, 65);
    ground.deformer->DestroyTerrain({30, 3, 30}, 10, true);

    EXPECT_NEAR(ground.Drop(30, 30), kCentreDrop, 1e-5f); // fall-off factor clamped to 1
    // 4 m from the centre: factor (5 - 4) / 5 + 0.1 + up to 0.1 of roughness.
    EXPECT_GE(ground.Drop(26, 30), 0.3f * kCentreDrop - 1e-5f);
    EXPECT_LE(ground.Drop(26, 30), 0.4f * kCentreDrop + 1e-5f);
    // Exactly on the radius (5 m straight and the 3-4-5 diagonal): unchanged.
    EXPECT_FLOAT_EQ(ground.Height(25, 30), kFlat);
    EXPECT_FLOAT_EQ(ground.Height(30, 25), kFlat);
    EXPECT_FLOAT_EQ(ground.Height(27, 26), kFlat);
    // Nothing outside the crater's rectangle moves.
    for (int row = 0; row < 65; ++row)
        for (int column = 0; column < 65; ++column)
            if (row < 25 || row > 34 || column < 25 || column > 34) {
                ASSERT_FLOAT_EQ(ground.Height(column, row), kFlat) << column << "," << row;
            }
}

TEST(TerrainDeformer, SampleJustInsideTheRimIsLoweredAboutATenth) {
    TestWorld test;
    // 129 samples over 32 m: 4.03 samples a metre; the crater's first column lies 4.96 m from
    // its centre column, just inside the 5 m radius.
    DiggableGround ground(test, 129, 32, 64);
    ground.deformer->DestroyTerrain({16, 0, 16}, 10, true);
    // c = 64.5, half width 20: start column 44, centre column 64.
    EXPECT_NEAR(ground.Drop(64, 64), kCentreDrop, 1e-5f);
    float rimDrop = ground.Drop(44, 64);
    EXPECT_GE(rimDrop, 0.1f * kCentreDrop);
    EXPECT_LE(rimDrop, 0.21f * kCentreDrop);
    EXPECT_FLOAT_EQ(ground.Height(43, 64), kFlat);
}

TEST(TerrainDeformer, RepeatedDigsDeepenToTheFloorAndRaisesStopAtTheTop) {
    TestWorld test;
    DiggableGround ground(test, 65, 65, 65);
    ground.deformer->DestroyTerrain({30, 0, 30}, 10, true);
    ground.deformer->DestroyTerrain({30, 0, 30}, 10, true);
    EXPECT_NEAR(ground.Drop(30, 30), 2 * kCentreDrop, 1e-5f);
    for (int dig = 0; dig < 10; ++dig)
        ground.deformer->DestroyTerrain({30, 0, 30}, 10, true);
    EXPECT_FLOAT_EQ(ground.Height(30, 30), 0.0f);
    // A raise lifts three times what a dig lowers: 0.25 a step, clamped at 1.
    for (int raise = 0; raise < 8; ++raise)
        ground.deformer->DestroyTerrain({30, 0, 30}, 10, false);
    EXPECT_FLOAT_EQ(ground.Height(30, 30), 1.0f);
    for (int row = 0; row < 65; ++row)
        for (int column = 0; column < 65; ++column) {
            float h = ground.Height(column, row);
            ASSERT_TRUE(h >= 0.0f && h <= 1.0f);
        }
}

TEST(TerrainDeformer, PaintsTheDugLayerInACircleOneAndAHalfTimesWider) {
    TestWorld test;
    DiggableGround ground(test, 65, 65, 65);
    ground.deformer->DestroyTerrain({30, 0, 30}, 10, true);
    // Texture radius 7.5 m against the height radius of 5 m.
    struct Cell {
        int column, row;
        bool painted;
    };
    for (Cell cell :
         {Cell{30, 30, true}, Cell{37, 30, true}, Cell{23, 30, true}, Cell{30, 23, true},
          Cell{35, 35, true}, Cell{36, 35, false}, Cell{38, 30, false}, Cell{22, 30, false}}) {
        SCOPED_TRACE(std::to_string(cell.column) + "," + std::to_string(cell.row));
        EXPECT_EQ(ground.Weight(cell.column, cell.row, 1), cell.painted ? 1.0f : 0.0f);
        EXPECT_EQ(ground.Weight(cell.column, cell.row, 0), cell.painted ? 0.0f : 1.0f);
    }
    // Heights at 7 m are untouched though the ground there is painted.
    EXPECT_FLOAT_EQ(ground.Height(37, 30), kFlat);
}

TEST(TerrainDeformer, CraterAtACornerIsClippedToTheMap) {
    TestWorld test;
    DiggableGround ground(test, 65, 65, 65);
    ground.deformer->DestroyTerrain({0, 0, 0}, 10, true);
    ground.deformer->DestroyTerrain({64, 0, 64}, 10, true);
    // The part on the map has the same profile as a crater in the open.
    EXPECT_NEAR(ground.Drop(0, 0), kCentreDrop, 1e-5f);
    EXPECT_GE(ground.Drop(4, 0), 0.3f * kCentreDrop - 1e-5f);
    EXPECT_FLOAT_EQ(ground.Height(5, 0), kFlat);
    EXPECT_NEAR(ground.Drop(64, 64), kCentreDrop, 1e-5f);
    EXPECT_FLOAT_EQ(ground.Height(59, 64), kFlat);
    EXPECT_EQ(ground.Weight(0, 0, 1), 1.0f);
    EXPECT_EQ(ground.Weight(64, 64, 1), 1.0f);
    EXPECT_EQ(ground.Weight(64, 0, 1), 0.0f);
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), 0);
    EXPECT_TRUE(TestWorld::Errors().empty());
    // Wholly off the map: nothing happens.
    ground.deformer->DestroyTerrain({-50, 0, 30}, 10, true);
    EXPECT_FLOAT_EQ(ground.Height(0, 30), kFlat);
}

TEST(TerrainDeformer, DisablingRestoresTheTerrainOfTheFirstFrame) {
    TestWorld test;
    DiggableGround ground(test, 65, 65, 65);
    ground.deformer->DestroyTerrain({30, 0, 30}, 10, true);
    ground.deformer->DestroyTerrain({10, 0, 50}, 10, false);
    ASSERT_LT(ground.Height(30, 30), kFlat);
    ground.deformer->SetEnabled(false);
    test.Step();
    for (int row = 0; row < 65; ++row)
        for (int column = 0; column < 65; ++column) {
            ASSERT_FLOAT_EQ(ground.Height(column, row), kFlat);
            ASSERT_EQ(ground.Weight(column, row, 0), 1.0f);
        }
}

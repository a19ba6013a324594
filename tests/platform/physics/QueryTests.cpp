/*
 * Sends rays and overlap spheres into small scenes and compares the hits with values worked out
 * from the geometry. Boxes, a terrain and meshes are placed and queried, and several are then
 * moved, dug into or given new vertices and queried again, to show that the answers follow the
 * change, in some cases without a step in between. Where a body is involved, the test also
 * simulates until it rests on the changed surface.
 */
#include "PhysicsTestSupport.h"
#include "platform/core/Instantiate.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace physics_tests;
using testing_support::TestWorld;

namespace {

// The corner is the terrain's lowest x and z. 65 samples across 64 m lie 1 m apart, and heights
// are fractions of 20 m, so with the corner at (-32, 0, -32) sample 32 sits at the world origin.
Terrain* MakeTerrain(const Vector3& corner) {
    auto* object = GameObject::Create("Ground");
    object->transform()->SetPosition(corner);
    auto* terrain = object->AddComponent<Terrain>();
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(65);
    data->SetSize({64, 20, 64});
    terrain->SetTerrainData(data);
    object->AddComponent<TerrainCollider>();
    return terrain;
}

} // namespace

// A crater dug into the terrain is seen by the next ray cast, and a body resting over it falls
// in: the heightfield reads the terrain's own heights.
TEST(Physics, RaycastOntoTheTerrainBeforeAndAfterSetHeights) {
    TestWorld test;
    Terrain* terrain = MakeTerrain({-32, 0, -32});
    TerrainData* data = terrain->terrainData();
    data->SetHeights(0, 0, 65, 65, std::vector<float>(65 * 65, 0.5f).data());
    auto* crate = MakeBox("Crate", {0.3f, 11, 0.3f}, {0.5f, 0.5f, 0.5f});
    auto* body = crate->gameObject()->AddComponent<Rigidbody>();
    test.Simulate(4);
    // A height of 0.5 is 10 m here; half the crate's 0.5 m side on top gives 10.25.
    EXPECT_NEAR(crate->transform()->position().y, 10.25f, 0.05f);
    // Sleep matters for the last check: the changed heights have to wake the crate, since a body
    // left asleep would hang over the crater.
    EXPECT_TRUE(body->IsSleeping());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 50, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10, 1e-3f);
    EXPECT_NEAR(hit.distance, 40, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_EQ(hit.collider, terrain->GetComponent<TerrainCollider>());
    EXPECT_NEAR(terrain->SampleHeight({5, 0, 5}), 10, 1e-4f);

    // Lower a 9 x 9 sample square around the centre (samples 28..36) to height 0.25.
    data->SetHeights(28, 28, HeightRect(9, std::vector<float>(9, 0.25f)));
    // Samples 28 to 36 cover -4 to 4 m in the world, so this ray falls into the crater, whose
    // floor is 0.25 * 20 = 5, with no step run since the dig.
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({20, 50, 20}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10, 1e-3f) << "outside the crater nothing changed";
    test.Simulate(2);
    EXPECT_NEAR(crate->transform()->position().y, 5.25f, 0.05f) << "the sleeping crate fell in";
}

TEST(Physics, RaycastAllIsSortedAndHonoursLayersAndTriggers) {
    TestWorld test;
    // Far is made before Near, so a sorted result cannot come from creation order by chance.
    auto* far = MakeBox("Far", {0, 0, 10}, {1, 1, 1});
    auto* near = MakeBox("Near", {0, 0, 3}, {1, 1, 1});
    auto* zone = MakeBox("Zone", {0, 0, 6}, {1, 1, 1}, true);
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, zone);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1, 1e-4f);

    hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore);
    EXPECT_EQ(hits.size(), 2u);
    near->gameObject()->layer = Physics::kIgnoreRaycastLayer;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, far);
    // Near is on an ignored layer, Zone's front face is at 5.5 and Far's at 9.5, so nothing lies
    // within 5 m.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, Physics::kDefaultRaycastLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";

    // Moved by code without a step in between: the query sees the new place.
    far->transform()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
}

TEST(Physics, OverlapSphereFindsTouchingColliders) {
    TestWorld test;
    auto* a = MakeBox("A", {0, 0, 0}, {1, 1, 1});
    auto* b = MakeBox("B", {2.4f, 0, 0}, {1, 1, 1});
    MakeBox("C", {5, 0, 0}, {1, 1, 1});
    // The sphere spans x = 0 to 2: A ends at 0.5 and B begins at 1.9, while C begins at 4.5. The
    // order of the result is left open, hence the searches.
    auto found = Physics::OverlapSphere({1, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), a), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), b), found.end());
}

TEST(MeshCollider, StaticMeshIsHitAndRebuiltWhenTheMeshIsSetAgain) {
    TestWorld test;
    Mesh* mesh = Mesh::Create("ramp");
    mesh->SetVertices({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    auto* object = GameObject::Create("Ramp");
    auto* collider = object->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_EQ(hit.collider, collider);

    mesh->SetVertices({{-5, 2, -5}, {-5, 2, 5}, {5, 2, 5}, {5, 2, -5}});
    mesh->RecalculateBounds();
    // The same mesh pointer is handed back after null, so the collider lets go of it and takes it
    // up afresh with its vertices at y = 2.
    collider->SetSharedMesh(nullptr);
    collider->SetSharedMesh(mesh);
    test.Step();
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    EXPECT_NEAR(collider->bounds().center.y, 2, 1e-4f);

    // A mesh collider on a dynamic body becomes its convex hull and falls onto the ramp.
    Mesh* cube = Mesh::Load("primitive:cube");
    auto* falling = GameObject::Create("Rock");
    falling->transform()->SetPosition({0, 6, 0});
    falling->AddComponent<MeshCollider>()->SetSharedMesh(cube);
    falling->AddComponent<Rigidbody>();
    test.Simulate(2);
    EXPECT_NEAR(falling->transform()->position().y, 2.5f, 0.06f);
    Mesh::Release(mesh);
}

// A ray onto a very large box (a flat test ground, a runway) lands on its face to the
// millimetre wherever it hits: wheels ride on these rays, and centimetres of noise make their
// suspension chatter.
TEST(Physics, RaycastOntoAVeryLargeBoxIsExact) {
    TestWorld test;
    for (float side : {10.0f, 400.0f, 3000.0f}) {
        SCOPED_TRACE(side);
        auto* ground = MakeBox("Ground", {0, -0.5f, 0}, {side, 1, side});
        test.Step();
        // The farthest ray is 0.3 of the side from the middle, 900 m on the largest box, still
        // inside its half width of 1500.
        for (float x : {0.0f, 1.3f, side * 0.3f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 1.7f, -x * 0.5f}, {0, -1, 0}, hit));
            EXPECT_NEAR(hit.point.y, 0, 1e-3f) << "at x = " << x;
            EXPECT_NEAR(hit.distance, 1.7f, 1e-3f);
        }
        // The old ground must be gone before the next one is tested, since they share the top face
        // y = 0 and a leftover could answer the ray in its place.
        Destroy(ground->gameObject());
        test.Step();
    }
}

#include "ZoneTestSupport.h"
#include "ground/Deformer.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/MeshCollider.h"
#include "support/ExpectNear.h"
#include "vehicles/CarController.h"
#include "zones/CheckDeformZone.h"
#include "zones/DeformPass.h"
#include "zones/Deformable.h"

#include <gtest/gtest.h>

#include <random>

using namespace platform;
using namespace Construction;
using testing_support::ExpectNear;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

/// A mesh of the given vertices, normals up, with `triangles` (a fan over the first three
/// vertices repeated, or none).
Mesh* PointsMesh(const std::vector<Vector3>& points, bool withColors = false,
                 std::vector<int32_t> triangles = {0, 1, 2, 0, 2, 1}) {
    Mesh* mesh = Mesh::Create("Ground");
    mesh->SetVertices(points);
    mesh->SetNormals(std::vector<Vector3>(points.size(), Vector3(0, 1, 0)));
    if (withColors) mesh->SetColors(std::vector<Color>(points.size(), Color(1, 1, 1, 0.3f)));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

/// A vehicle with one blade (a Deformer), a ground piece with its mesh and two mesh
/// colliders, and the car controller that names the vehicle.
struct DeformScene {
    TestWorld test{kFrame};
    CarController* cars = test.Make<CarController>("CarController");
    Car* car = test.Make<Car>("Dozer");
    Deformer* blade = test.Make<Deformer>("Blade", car->transform());
    Deformable* ground = nullptr;
    Mesh* mesh = nullptr;

    explicit DeformScene(std::vector<Vector3> points,
                         std::vector<int32_t> triangles = {0, 1, 2, 0, 2, 1}) {
        mesh = PointsMesh(points, true, std::move(triangles));
        auto* object = GameObject::Create("Heap");
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<MeshCollider>();
        object->AddComponent<MeshCollider>();
        ground = object->AddComponent<Deformable>();
        cars->currentCar = car;
    }
    ~DeformScene() { Mesh::Release(mesh); }

    Mesh* shown() const { return ground->GetComponent<MeshFilter>()->sharedMesh(); }
    float alpha(int i) const { return shown()->colors()[i].a; }
    Vector3 position(int i) const { return shown()->vertices()[i]; }
};

} // namespace

// One frame with the blade at the origin: alpha falls by (1 - distance) × 2 × dt, and the
// vertex sinks along minus its normal by 1 - alpha. Exactly the minimum distance counts; a
// hair beyond does not; inside the spacing the distance is negative and sinks faster.
TEST(Deformable, FadesEachVertexByItsDistanceToTheNearestTool) {
    struct Case {
        const char* name;
        float z;            ///< the vertex's distance from the blade
        float spacing;      ///< the blade's radius
        float viewDistance; ///< where the fade turns
        float alpha;        ///< after one frame
    };
    const Case cases[] = {
        {"close", 0.5f, 0, 1, 1 - 0.5f * 2 * kFrame},
        {"inside the spacing", 1, 2, 1, 1 - 2 * 2 * kFrame},
        {"at exactly the minimum distance", 4, 0, 5, 1 - 1 * 2 * kFrame},
        {"just beyond it", 4.001f, 0, 5, 1},
        {"middle distance, restoring", 2, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeformScene s({{0, 0, c.z}, {50, 0, 0}, {50, 0, 1}});
        s.blade->_spacing = c.spacing;
        s.ground->viewDistance = c.viewDistance;
        s.test.Step();
        EXPECT_FLOAT_EQ(s.alpha(0), c.alpha);
        ExpectNear(s.position(0), {0, -(1 - c.alpha), c.z}, 1e-6f);
        EXPECT_FLOAT_EQ(s.alpha(1), 1) << "far vertices are untouched";
    }
}

TEST(Deformable, SinksToFullDepthAndRisesAgainOnlyWithRestore) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "no restore");
        DeformScene s({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}});
        s.ground->_restore = restore;
        s.ground->_deformMagnifier = 2;
        // Distances are taken from the sinking vertex: a blade of radius 3 keeps it in reach
        // all the way down.
        s.blade->_spacing = 3;
        s.test.Step(40);
        EXPECT_FLOAT_EQ(s.alpha(0), 0);
        ExpectNear(s.position(0), {0, -2, 0});
        s.blade->transform()->SetPosition({0, -2, 5}); // 2 after spacing: middle distance
        s.test.Step(5);
        if (restore) {
            EXPECT_GT(s.alpha(0), 0.15f);
            EXPECT_GT(s.position(0).y, -1.8f);
        } else {
            EXPECT_FLOAT_EQ(s.alpha(0), 0);
            ExpectNear(s.position(0), {0, -2, 0});
        }
    }
}

// Ground marked for digging moves only during the first tool's dig window, and a vehicle
// without tools never digs it.
TEST(Deformable, DigGroundMovesOnlyWhileTheDigWindowIsOpen) {
    DeformScene s({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}});
    s.ground->isToDig = true;
    s.test.Step(3);
    EXPECT_FLOAT_EQ(s.alpha(0), 1) << "window closed";

    s.blade->ScoopDeform();
    s.test.Step(25);        // half a second
    s.blade->ScoopDeform(); // does not move the first closing
    const float halfway = s.alpha(0);
    EXPECT_LT(halfway, 1);
    s.test.Simulate(0.52f);
    EXPECT_FALSE(s.blade->canDeform) << "closed one second after the first call";
    const float closed = s.alpha(0);
    s.test.Step(3);
    EXPECT_FLOAT_EQ(s.alpha(0), closed);
    s.test.Simulate(0.5f);
    EXPECT_FALSE(s.blade->canDeform);

    DeformScene bare({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}});
    bare.ground->isToDig = true;
    bare.blade->gameObject()->SetActive(false); // not on the vehicle when the ground looks
    bare.test.Step(3);
    EXPECT_TRUE(Deformable::_deformers().empty());
    bare.blade->gameObject()->SetActive(true);
    bare.blade->ScoopDeform();
    bare.test.Step(10);
    EXPECT_FLOAT_EQ(bare.alpha(0), 1);
}

// A disabled tool, or one that must move to count and stands still, pushes nothing.
TEST(Deformable, CountsOnlyEnabledToolsThatMoved) {
    DeformScene s({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}});
    s.blade->SetEnabled(false);
    s.test.Step(3);
    EXPECT_FLOAT_EQ(s.alpha(0), 1);
    s.blade->SetEnabled(true);
    s.blade->_ignoreTransformed = false;
    s.test.Step(); // its first frame counts as a move from nowhere
    const float settled = s.alpha(0);
    s.test.Step(3);
    EXPECT_FLOAT_EQ(s.alpha(0), settled) << "standing still";
    s.blade->transform()->SetPosition({0, 0, 0.1f});
    s.test.Step();
    EXPECT_LT(s.alpha(0), 1) << "moved this frame";
}

// The colliders are handed the moved mesh again, except for a mesh of one triangle.
TEST(Deformable, RebuildsTheCollidersOnlyForMoreThanOneTriangle) {
    for (bool oneTriangle : {false, true}) {
        SCOPED_TRACE(oneTriangle ? "3 indices" : "6 indices");
        DeformScene s({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}},
                      oneTriangle ? std::vector<int32_t>{0, 1, 2}
                                  : std::vector<int32_t>{0, 1, 2, 0, 2, 1});
        s.test.Step(); // initialised: both colliders on the piece's mesh
        auto colliders = s.ground->GetComponents<MeshCollider>();
        ASSERT_EQ(colliders.size(), 2u);
        EXPECT_EQ(colliders[0]->sharedMesh(), s.shown());
        EXPECT_EQ(colliders[1]->sharedMesh(), s.shown());
        Mesh* other = PointsMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        colliders[0]->SetSharedMesh(other);
        colliders[1]->SetSharedMesh(other);
        s.test.Step();
        EXPECT_LT(s.alpha(0), 1) << "deformed either way";
        Mesh* expected = oneTriangle ? other : s.shown();
        EXPECT_EQ(colliders[0]->sharedMesh(), expected);
        EXPECT_EQ(colliders[1]->sharedMesh(), expected);
        Mesh::Release(other);
    }
}

// After a vehicle change every vertex counts as untouched again while staying where it was;
// once the new vehicle's tool comes near, the vertex restarts from alpha 1 and jumps back up.
TEST(Deformable, AVehicleChangeResetsTheAmountsButNotThePositions) {
    DeformScene s({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}});
    s.test.Step(20);
    const Vector3 sunk = s.position(0);
    ASSERT_LT(sunk.y, -0.5f);

    platform::DestroyImmediate(s.car->gameObject());
    Car* next = s.test.Make<Car>("Dozer 2");
    auto* blade = s.test.Make<Deformer>("Blade", next->transform());
    blade->transform()->SetPosition({0, 0, 30}); // far away
    s.cars->currentCar = next;
    s.test.Step(2);
    EXPECT_FLOAT_EQ(s.alpha(0), 1);
    EXPECT_EQ(s.position(0), sunk) << "stays down until a tool comes near";
    ASSERT_EQ(Deformable::_deformers().size(), 1u);
    EXPECT_EQ(Deformable::_deformers()[0].get(), blade);

    blade->transform()->SetPosition({0, 0, 0.5f});
    s.test.Step();
    EXPECT_GT(s.position(0).y, -0.05f) << "from its base position, with alpha from 1";
}

// With the dynamic normal on and zero, each vertex moves straight away from the nearest
// tool; a set dynamic normal is a world direction for every vertex.
TEST(Deformable, DynamicNormalPushesAwayFromTheToolOrAlongAWorldDirection) {
    {
        DeformScene s({{1, 0, 0}, {0, 0, -1}, {0, 1, 0}});
        s.ground->_useDynamicNormal = true;
        s.blade->_spacing = 3;
        s.test.Step(40);
        ExpectNear(s.position(0), {2, 0, 0}, 1e-4f);
        ExpectNear(s.position(1), {0, 0, -2}, 1e-4f);
        ExpectNear(s.position(2), {0, 2, 0}, 1e-4f);
    }
    {
        DeformScene s({{1, 0, 0}, {0, 0, -1}, {0, 1, 0}});
        s.ground->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        s.ground->_useDynamicNormal = true;
        s.ground->_dynamicNormal = {0, 0, 1}; // world forward: the piece's local -x
        s.blade->_spacing = 3;
        s.test.Step(40);
        ExpectNear(s.position(0), {0, 0, 0}, 1e-4f);
        ExpectNear(s.position(2), {-1, 1, 0}, 1e-4f);
    }
}

// A mesh without colours is copied before it is pushed in, so the original (which other
// objects may show) stays as it was; a shared content mesh is copied even with colours.
TEST(Deformable, DeformsACopyOfAMeshWithoutColours) {
    TestWorld test{kFrame};
    auto* cars = test.Make<CarController>("CarController");
    cars->currentCar = test.Make<Car>("Dozer");
    test.Make<Deformer>("Blade", cars->currentCar->transform());
    Mesh* original = PointsMesh({{0, 0, 0}, {50, 0, 0}, {50, 0, 1}}, false);
    auto* object = GameObject::Create("Heap");
    auto* filter = object->AddComponent<MeshFilter>();
    filter->SetSharedMesh(original);
    object->AddComponent<MeshCollider>();
    object->AddComponent<Deformable>();
    test.Step(5);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "Missing vertex colors, original mesh will be duplicated and "
                                  "reassigned to the mesh filter."));
    ASSERT_NE(filter->sharedMesh(), original);
    EXPECT_LT(filter->sharedMesh()->vertices()[0].y, 0);
    EXPECT_EQ(original->vertices()[0], Vector3(0, 0, 0));
    EXPECT_TRUE(original->colors().empty());
    EXPECT_EQ(object->GetComponent<MeshCollider>()->sharedMesh(), filter->sharedMesh());
    Mesh::Release(original);
}

// The deform zone is won through the real path: the blade pushes the heap's top below the
// zone, the mesh's box shrinks, and the collider's box with it.
TEST(Deformable, PushingTheHeapDownClearsTheDeformZone) {
    DeformScene s({{-1, 2, -1}, {1, 2, -1}, {0, 2, 1}, {-3, 0, -3}, {3, 0, -3}, {0, 0, 3}},
                  {0, 2, 1, 3, 5, 4});
    s.ground->_deformMagnifier = 1.5f;
    s.blade->_spacing = 1;
    s.blade->transform()->SetPosition({0, 2.2f, 0});
    auto* zone = zone_tests::Box("Zone", {0, 2, 0}, {2, 0.5f, 2}, true)
                     ->gameObject()
                     ->AddComponent<CheckDeformZone>();
    zone->deformItems.emplace_back(s.ground);
    s.test.Step(3);
    EXPECT_FALSE(zone->deformed);
    s.test.Step(60);
    EXPECT_TRUE(zone->deformed);
    EXPECT_LT(s.ground->GetComponent<MeshCollider>()->bounds().max().y, 1.75f);
    EXPECT_FLOAT_EQ(s.position(3).y, 0) << "the foot stays";
}

// The grid gives every vertex exactly what the plain vertices × tools loop gives it, frame
// after frame, on random meshes, tools and settings.
TEST(DeformPass, GridMatchesThePlainPassOnRandomMeshes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const size_t count = 50 + random() % 3000;
        const float size = 2 + 40 * std::fabs(unit(random));
        std::vector<Vector3> base(count), normals(count);
        for (size_t i = 0; i < count; ++i) {
            base[i] = {size * unit(random), (round % 3 ? 0.3f : size) * unit(random),
                       size * unit(random)};
            normals[i] = Vector3(unit(random), 1, unit(random)).normalized();
        }
        deform::Settings settings;
        settings.restore = round % 2 == 0;
        settings.orient = unit(random);
        settings.magnifier = 0.5f + 2 * std::fabs(unit(random));
        settings.effectRange = 0.5f + std::fabs(unit(random));
        settings.minDistance = round % 5 == 0 ? -0.5f : 1 + 4 * std::fabs(unit(random));
        settings.fadeSpeed = 1 + std::fabs(unit(random));
        settings.viewDistance = 0.5f + 2 * std::fabs(unit(random));
        deform::Direction direction;
        direction.kind = static_cast<deform::Direction::Kind>(round % 3);
        direction.normals = normals;
        direction.fixed = Vector3(unit(random), unit(random), unit(random));

        std::vector<Vector3> plainPositions = base, gridPositions = base;
        std::vector<Color> plainColors(count, Color(0, 0, 0, 1)), gridColors = plainColors;
        deform::Grid grid;
        grid.Build(gridPositions);
        std::vector<deform::Tool> tools(1 + random() % 5);
        for (int frame = 0; frame < 30; ++frame) {
            for (auto& tool : tools) {
                tool.position = {size * unit(random), size * 0.5f * unit(random),
                                 size * unit(random)};
                tool.spacing = unit(random);
                tool.active = random() % 4 != 0;
            }
            const float dt = 0.01f + 0.04f * std::fabs(unit(random));
            const bool plainMoved = deform::PlainPass(settings, tools, direction,
                                                      {base, plainPositions, plainColors}, dt);
            const bool gridMoved =
                grid.Pass(settings, tools, direction, {base, gridPositions, gridColors}, dt);
            ASSERT_EQ(plainMoved, gridMoved);
        }
        for (size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(plainPositions[i].Equals(gridPositions[i])) << "vertex " << i;
            ASSERT_EQ(plainColors[i].a, gridColors[i].a) << "vertex " << i;
        }
        Mesh* mesh = Mesh::Create("Check");
        mesh->SetVertices(plainPositions);
        mesh->RecalculateBounds();
        EXPECT_TRUE(grid.bounds().min().Equals(mesh->bounds().min()));
        EXPECT_TRUE(grid.bounds().max().Equals(mesh->bounds().max()));
        Mesh::Release(mesh);
    }
}

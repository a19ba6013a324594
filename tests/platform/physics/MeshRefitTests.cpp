#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

constexpr int kSide = 40; // 3,042 triangles: a tree of many subtrees

/// A flat sheet of kSide × kSide vertices 1 m apart, with one post in its far corner that
/// gives the surface room to rise without leaving the tree's quantised box.
Mesh* Sheet() {
    std::vector<Vector3> vertices;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            vertices.emplace_back(static_cast<float>(x), x == kSide - 1 && z == kSide - 1 ? 3 : 0,
                                  static_cast<float>(z));
    std::vector<int32_t> triangles;
    for (int z = 0; z + 1 < kSide; ++z)
        for (int x = 0; x + 1 < kSide; ++x) {
            const int a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    Mesh* mesh = Mesh::Create("Sheet");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

/// Moves the vertices within 3 m of (x, z) to height y, as ground being pushed in does.
void SetPatch(Mesh& mesh, float x, float z, float y) {
    auto vertices = mesh.EditVertices();
    for (Vector3& v : vertices)
        if ((v.x - x) * (v.x - x) + (v.z - z) * (v.z - z) <= 9) v.y = y;
    mesh.RecalculateBounds();
    mesh.Changed();
}

float HeightAt(float x, float z) {
    RaycastHit hit;
    return Physics::Raycast({x, 20, z}, {0, -1, 0}, hit) ? hit.point.y : -100;
}

} // namespace

// A sheet whose vertices move under the same triangles keeps its tree and refits the part
// that moved; what rises again above its old place still carries a ball, and the rest of the
// sheet is where it was.
TEST(MeshCollider, RefitsTheMovedPartOfASheetInPlace) {
    TestWorld test;
    Mesh* mesh = Sheet();
    auto* ground = GameObject::Create("Ground");
    auto* collider = ground->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    test.Step();

    SetPatch(*mesh, 5, 5, -0.4f); // pushed in at one corner
    test.Step();
    EXPECT_NEAR(HeightAt(5, 5), -0.4f, 1e-4f);
    EXPECT_NEAR(HeightAt(30, 10), 0, 1e-4f);

    SetPatch(*mesh, 20, 20, 2); // raised in the middle, above every box it had
    test.Step();
    EXPECT_NEAR(HeightAt(20, 20), 2, 1e-4f);
    EXPECT_NEAR(HeightAt(5, 5), -0.4f, 1e-4f);
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({20, 2.8f, 20});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    test.Simulate(1);
    EXPECT_NEAR(ball->transform()->position().y, 2.5f, 0.1f) << "rests on the raised patch";

    SetPatch(*mesh, 10, 30, 6); // out of the quantised box: a whole refit
    test.Step();
    EXPECT_NEAR(HeightAt(10, 30), 6, 1e-4f);
    EXPECT_NEAR(HeightAt(5, 5), -0.4f, 1e-4f);
    EXPECT_NEAR(HeightAt(30, 10), 0, 1e-4f);
    Mesh::Release(mesh);
}

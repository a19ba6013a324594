/*
 * Checks mesh data from three sources: built-in primitives, meshes filled by hand, and meshes
 * named in a scene file. The primitive tests look at winding, normals and size; the hand-built
 * ones show that a setter either accepts its whole input or leaves the mesh and its version
 * untouched. The MeshFilter test then goes through scene loading, where a bad mesh must fail the
 * load and leave the running scene in place. Meshes made with Mesh::Create are handed back with
 * Mesh::Release, while the shared primitives are not released here.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

// Every primitive must be a closed, consistently wound shape: indices in range, one normal per
// vertex, and every face turned away from the centre (clockwise seen from outside), because
// the renderer culls back faces and the mesh collider builds hulls from them.
class PrimitiveShapes : public ::testing::TestWithParam<const char*> {};

TEST_P(PrimitiveShapes, AreValidAndFaceOutwards) {
    Mesh* mesh = Mesh::Load(std::string("primitive:") + GetParam());
    ASSERT_NE(mesh, nullptr);
    // Compares addresses: a second load of the same name must return the same object, so a caller
    // that edited it would change it for the others too.
    EXPECT_EQ(Mesh::Load(std::string("primitive:") + GetParam()), mesh) << "shared, not rebuilt";
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    ASSERT_GT(t.size(), 0u);
    ASSERT_EQ(t.size() % 3, 0u);
    EXPECT_EQ(mesh->normals().size(), v.size());
    EXPECT_EQ(mesh->uv().size(), v.size());
    // The plane is flat at y = 0, so measured from the origin its faces have distance 0 and the
    // strict test below would fail. A point one unit under it gives a clear "outwards".
    Vector3 inside = std::string(GetParam()) == "plane" ? Vector3(0, -1, 0) : Vector3();
    // A slope that cuts a centred box in half passes through the centre, where the same distance
    // would be 0. The point is therefore moved down and towards +z, into the solid part.
    if (std::string(GetParam()) == "wedge") inside = Vector3(0, -0.2f, 0.2f);
    for (size_t i = 0; i < t.size(); i += 3) {
        ASSERT_LT(t[i], mesh->vertexCount());
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // In left-handed axes this order gives a normal towards the viewer who sees a, b, c
        // clockwise. For a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) it is forward x right = up.
        Vector3 face = Vector3::Cross(b - a, c - a);
        // Takes the vector from the inside point to the triangle's centroid, which must agree with
        // the face normal. Being strict, the test also rejects a triangle of zero area, whose
        // cross product is zero.
        EXPECT_GT(Vector3::Dot(face, (a + b + c) / 3.0f - inside), 0) << "triangle " << i / 3;
        // The stored normal may be smoothed across faces, so it only has to lie on the same side
        // as the face normal, not equal it.
        EXPECT_GT(Vector3::Dot(face, mesh->normals()[t[i]]), 0) << "normal of triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Mesh, PrimitiveShapes,
                         ::testing::Values("cube", "cylinder", "sphere", "capsule", "plane", "cone",
                                           "wedge"));

TEST(Mesh, PrimitiveSizes) {
    struct Case {
        const char* name;
        // Full extents along x, y and z, not half sizes. The plane has no thickness, hence its y
        // of 0.
        Vector3 size;
    } cases[] = {{"cube", {1, 1, 1}},    {"sphere", {1, 1, 1}},  {"cylinder", {1, 2, 1}},
                 {"capsule", {1, 2, 1}}, {"plane", {10, 0, 10}}, {"cone", {1, 1, 1}},
                 {"wedge", {1, 1, 1}}};
    for (const auto& c : cases) {
        // Get takes the bare name; the "primitive:" prefix belongs to Mesh::Load and to scene
        // files.
        Mesh* mesh = PrimitiveMesh::Get(c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        EXPECT_NEAR(mesh->bounds().center.magnitude(), 0, 1e-3f) << c.name;
    }
    // An unknown name gives null, which callers have to check for.
    EXPECT_EQ(PrimitiveMesh::Get("teapot"), nullptr);
}

TEST(Mesh, BadDataIsRefusedAndKeepsThePreviousState) {
    TestWorld test;
    Mesh* mesh = Mesh::Create("ground");
    ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    // Taken after the valid setup, so that the refusals below can be shown to leave it unchanged.
    uint64_t version = mesh->version();

    EXPECT_FALSE(mesh->SetTriangles({0, 1, 3}));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "Mesh ground: triangle index 3 outside 0..2; refused"));
    // Each refusal here has its own cause: a negative index, a count that is not a multiple of
    // three, one normal for three vertices, and a coordinate that is not finite.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, -1}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_FALSE(mesh->SetNormals({{0, 1, 0}}));
    EXPECT_FALSE(mesh->SetVertices({{0, 0, 0}, {NAN, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(mesh->vertexCount(), 3);
    EXPECT_EQ(mesh->version(), version) << "refused changes must not look like changes";

    // Fewer vertices than the triangles need: the triangles go, never left dangling.
    EXPECT_TRUE(mesh->SetVertices({{0, 0, 0}, {0, 0, 1}}));
    // Two vertices leave only indices 0 and 1 valid, so the triangle 0, 1, 2 cannot stay. The call
    // itself succeeds and the version moves on.
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_GT(mesh->version(), version);
    Mesh::Release(mesh);
}

TEST(Mesh, RecalculateNormalsAndBounds) {
    Mesh* mesh = Mesh::Create();
    // Two triangles of a quad in the xz plane, wound clockwise seen from above.
    mesh->SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    // For the first triangle (0, 0, 2) x (2, 0, 2) has y = 2 * 2 - 0 * 2 = 4, so it points up; the
    // second agrees, and the shared corners keep a unit normal of (0, 1, 0).
    for (const Vector3& n : mesh->normals())
        EXPECT_NEAR(Vector3::Distance(n, {0, 1, 0}), 0, 1e-5f);
    mesh->RecalculateBounds();
    EXPECT_NEAR(Vector3::Distance(mesh->bounds().center, {1, 0, 1}), 0, 1e-6f);
    EXPECT_NEAR(Vector3::Distance(mesh->bounds().size(), {2, 0, 2}), 0, 1e-6f);
    Mesh::Release(mesh);
}

TEST(MeshFilter, MeshFromSceneFileAndErrors) {
    TestWorld test;
    test.WriteContent("meshes/tri.json",
                      R"({ "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2] })");
    test.WriteContent("scenes/s.json", R"({ "objects": [
      { "name": "Box", "components": [ { "type": "MeshFilter", "mesh": "primitive:cube" } ] },
      { "name": "Tri", "components": [ { "type": "MeshFilter", "mesh": "meshes/tri.json" } ] } ] })");
    // The name "s" stands for scenes/s.json, written just above.
    ASSERT_TRUE(test.world().LoadSceneNow("s"));
    auto* box = GameObject::Find("Box")->GetComponent<MeshFilter>();
    ASSERT_NE(box->sharedMesh(), nullptr);
    // The scene gets the shared primitive itself, not a copy of it.
    EXPECT_EQ(box->sharedMesh(), PrimitiveMesh::Get("cube"));
    auto* tri = GameObject::Find("Tri")->GetComponent<MeshFilter>();
    ASSERT_NE(tri->sharedMesh(), nullptr);
    EXPECT_EQ(tri->sharedMesh()->triangles().size(), 3u);

    test.WriteContent("meshes/bad.json",
                      R"({ "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,7] })");
    int index = 0;
    // Three ways to fail: a primitive name that does not exist, an index 7 with only three
    // vertices, and a file that was never written. The counter gives each one its own scene file:
    // bad0, bad1, bad2.
    for (const char* bad : {"primitive:teapot", "meshes/bad.json", "meshes/none.json"}) {
        std::string scene = "bad" + std::to_string(index++);
        test.WriteContent("scenes/" + scene + ".json",
                          std::string(R"({ "objects": [ { "name": "X", "components": [
                            { "type": "MeshFilter", "mesh": ")") +
                              bad + R"(" } ] } ] })");
        EXPECT_FALSE(test.world().LoadSceneNow(scene)) << bad;
        EXPECT_NE(GameObject::Find("Box"), nullptr) << "the running scene stays";
    }
}

/*
 * Follows a binary glTF model from its file to objects in the world. ModelLoader reads the file
 * into nodes with mesh parts, a template naming the model is instantiated, and its "node" entries
 * then add to the objects made from those nodes. The tests look at poses, materials, winding, mesh
 * sharing, reloading and error texts. The fixture writes the model file before each test and
 * empties the loader's cache afterwards; most tests go through Build, which rewrites one template
 * path.
 */
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/model/ModelLoader.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace platform;

namespace {

/// The fixture model written by tools/models (testarm.py): Base > Turret (at (0.5, 1, 0),
/// turned 30 degrees about y) > ArmPivot > Arm, and Turret > Lamp.
std::string FixtureBytes() {
    // Binary mode matters on platforms that translate line endings, which would corrupt the data.
    // A fixture that cannot be opened yields an empty string, so the failure shows up later, when
    // the model is loaded.
    std::ifstream file(GROUNDWORK_TESTS_DIR "/platform/model/fixtures/TestArm.glb",
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The world is a member, so every test gets a new one. The loader's cache lives outside it and
// must be cleared in TearDown, or a model kept by one test could be handed to the next.
class ModelLoaderTest : public ::testing::Test {
protected:
    testing_support::TestWorld test;
    void SetUp() override { test.WriteContent("models/TestArm.glb", FixtureBytes()); }
    void TearDown() override { ModelLoader::ClearCache(); }

    // Writes the text over templates/rig.json, loads it and instantiates it. The result is null
    // when the template does not load, so tests check it before use. The same path stays valid
    // afterwards for making further instances.
    GameObject* Build(const std::string& templateText) {
        test.WriteContent("templates/rig.json", templateText);
        Template* source = Resources::LoadTemplate("templates/rig.json");
        return source ? Instantiate(*source) : nullptr;
    }
};

// Compares axis by axis, so a failure tells which component is wrong.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ModelLoaderTest, NodesBecomeObjectsAtTheirPathsWithTheAuthoredPoses) {
    GameObject* rig = Build(R"({ "name": "Rig", "model": "models/TestArm.glb" })");
    ASSERT_NE(rig, nullptr) << testing::PrintToString(test.Errors());
    Transform* root = rig->transform();
    // Paths start below the root made from the template: "Rig" itself is not part of them.
    for (const char* path : {"Base", "Base/Turret", "Base/Turret/ArmPivot/Arm", "Base/Turret/Lamp"})
        EXPECT_NE(root->Find(path), nullptr) << path;

    // Poses come back in the game's axes exactly as the script wrote them.
    Transform* turret = root->Find("Base/Turret");
    ExpectNear(turret->localPosition(), Vector3(0.5f, 1.0f, 0.0f));
    // Measures the angle between the two rotations instead of comparing components, because a
    // quaternion and its negative describe the same turn.
    EXPECT_LT(Quaternion::Angle(turret->localRotation(), Quaternion::Euler(0, 30, 0)), 0.01f);
    Transform* arm = root->Find("Base/Turret/ArmPivot/Arm");
    // The parent of Arm is ArmPivot, so this checks the pivot's own turn of -90 degrees apart from
    // the arm's 20.
    EXPECT_LT(Quaternion::Angle(arm->parent()->localRotation(), Quaternion::Euler(0, -90, 0)),
              0.01f);
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(0, 0, 20)), 0.01f);
    // The arm runs 2 m along its own x axis: its far end lies along the turned pivot's x.
    Bounds bounds = arm->gameObject()->GetComponent<MeshFilter>()->sharedMesh()->bounds();
    // Mesh bounds are in the node's local space, so the turns of the arm and its parents do not
    // affect them and x runs from 0 to 2.
    EXPECT_NEAR(bounds.max().x, 2.0f, 1e-3f);
    EXPECT_NEAR(bounds.min().x, 0.0f, 1e-3f);
}

TEST_F(ModelLoaderTest, MaterialsCarryColourTransparencyAndEmission) {
    GameObject* rig = Build(R"({ "name": "Rig", "model": "models/TestArm.glb" })");
    ASSERT_NE(rig, nullptr);
    Transform* root = rig->transform();
    // The turret has paint and glass: the second material sits on a child "Turret.1".
    const Material& paint =
        root->Find("Base/Turret")->gameObject()->GetComponent<MeshRenderer>()->material;
    const Material& glass =
        root->Find("Base/Turret/Turret.1")->gameObject()->GetComponent<MeshRenderer>()->material;
    const Material& lamp =
        root->Find("Base/Turret/Lamp")->gameObject()->GetComponent<MeshRenderer>()->material;
    const Material& steel = root->Find("Base/Turret/ArmPivot/Arm")
                                ->gameObject()
                                ->GetComponent<MeshRenderer>()
                                ->material;

    // The channels come back as the plain byte value over 255: 0xF2 is 242, and 242 / 255 is about
    // 0.949.
    EXPECT_NEAR(paint.color.r, 0xF2 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint.color.g, 0xB7 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint.color.b, 0x05 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint.roughness, 0.45f, 1e-3f);
    EXPECT_FALSE(paint.transparent);
    EXPECT_TRUE(paint.lit);
    // Transparency is a flag of its own next to the alpha value, and paint above must not have it
    // set.
    EXPECT_TRUE(glass.transparent);
    EXPECT_NEAR(glass.color.a, 0.55f, 1e-3f);
    EXPECT_NEAR(steel.metallic, 0.9f, 1e-3f);
    EXPECT_FALSE(lamp.lit) << "emissive parts glow whatever the light";
    EXPECT_GT(lamp.emission.r, 0.9f);
}

TEST_F(ModelLoaderTest, TrianglesFaceOutwardInTheGameAxes) {
    // Loading turns each triangle round for the game's axes: normals recomputed from the
    // triangles (the game's clockwise front faces) agree with the normals the file carries.
    const Model* model = ModelLoader::Load("models/TestArm.glb");
    ASSERT_NE(model, nullptr);
    // Counts the vertices compared, so that a model without nodes or parts cannot pass by skipping
    // the loops.
    int checked = 0;
    for (const ModelNode& node : model->nodes)
        for (const ModelPart& part : node.parts) {
            // Works on a copy because the part's mesh is shared through the cache, and
            // recalculating in place would overwrite the file's normals that serve as the
            // reference.
            Mesh* copy = Mesh::Create("copy");
            copy->SetVertices(part.mesh->vertices());
            copy->SetTriangles(part.mesh->triangles());
            copy->RecalculateNormals();
            // Vertices and triangles are copied in the same order, so index i means the same
            // vertex in both meshes. The normals need only point to the same side, as the file may
            // carry smoothed ones.
            for (int i = 0; i < part.mesh->vertexCount(); ++i, ++checked)
                ASSERT_GT(Vector3::Dot(copy->normals()[i], part.mesh->normals()[i]), 0.0f)
                    << node.name << " vertex " << i;
            Mesh::Release(copy);
        }
    EXPECT_GT(checked, 100);
}

TEST_F(ModelLoaderTest, NodeEntriesAddComponentsIdsAndChildrenToModelNodes) {
    // A "node" path is relative to the entry around it: "ArmPivot/Arm" inside "Base/Turret" means
    // Base/Turret/ArmPivot/Arm. The child "Tip" has a "name" instead, so it is a new object placed
    // under that node.
    GameObject* rig = Build(R"({ "name": "Rig", "model": "models/TestArm.glb",
      "children": [ { "node": "Base/Turret", "id": "turret", "tag": "Turret",
        "children": [ { "node": "ArmPivot/Arm", "components": [
                          { "type": "MeshRenderer", "castShadows": false } ],
                        "children": [ { "name": "Tip", "transform": { "position": [2, 0, 0] } } ] } ] } ] })");
    ASSERT_NE(rig, nullptr) << testing::PrintToString(test.Errors());
    Transform* turret = rig->transform()->Find("Base/Turret");
    EXPECT_EQ(turret->gameObject()->tag, "Turret");
    GameObject* arm = rig->transform()->Find("Base/Turret/ArmPivot/Arm")->gameObject();
    // The entry set a field of the node's own renderer and kept its model material.
    ASSERT_EQ(arm->GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_FALSE(arm->GetComponent<MeshRenderer>()->castShadows);
    // The entry named only castShadows, so the other fields, here the metallic value from the
    // file, must be left alone.
    EXPECT_NEAR(arm->GetComponent<MeshRenderer>()->material.metallic, 0.9f, 1e-3f);
    EXPECT_NE(rig->transform()->Find("Base/Turret/ArmPivot/Arm/Tip"), nullptr);
}

TEST_F(ModelLoaderTest, InstancesShareTheLoadedMeshes) {
    GameObject* first = Build(R"({ "name": "Rig", "model": "models/TestArm.glb" })");
    // Makes a second instance from the template file that Build has just written.
    GameObject* second = Instantiate(*Resources::LoadTemplate("templates/rig.json"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto meshOf = [](GameObject* rig) {
        return rig->transform()
            ->Find("Base/Turret")
            ->gameObject()
            ->GetComponent<MeshFilter>()
            ->sharedMesh();
    };
    EXPECT_NE(meshOf(first), nullptr);
    // Same address, so the geometry exists once however many rigs are placed, and changing it
    // through one would change the other.
    EXPECT_EQ(meshOf(first), meshOf(second));
}

TEST_F(ModelLoaderTest, ARewrittenFileIsReadAgainAndOldObjectsKeepTheirMeshes) {
    GameObject* before = Build(R"({ "name": "Rig", "model": "models/TestArm.glb" })");
    ASSERT_NE(before, nullptr);
    // Keeps the address of the loaded model to compare with the one returned after the rewrite.
    const Model* first = ModelLoader::Load("models/TestArm.glb");
    // The same file written again with one byte more (padding after the binary chunk).
    test.WriteContent("models/TestArm.glb", FixtureBytes() + std::string(1, '\0'));
    const Model* second = ModelLoader::Load("models/TestArm.glb");
    ASSERT_NE(second, nullptr);
    // A different address shows that the cached model was not returned for the changed file.
    EXPECT_NE(first, second);
    // The object built earlier must still hold a usable mesh; reading its vertex count would fail
    // if the reload had taken the mesh away.
    Mesh* old =
        before->transform()->Find("Base")->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(old, nullptr);
    EXPECT_GT(old->vertexCount(), 0);
}

TEST_F(ModelLoaderTest, LoadErrorsNameTheFileAndTheNode) {
    // This text begins with the letters "glTF" that mark a binary glTF file, while the next one
    // begins as JSON. The two therefore fail at different stages and give different messages.
    test.WriteContent("models/Broken.glb", "glTF but not really a binary glTF file at all");
    test.WriteContent("models/Text.glb", "{ \"asset\": {} }");
    struct Case {
        const char* templateText;
        const char* expected;
    };
    // A message names the template, then the path of the object whose entry failed, so a nested
    // mistake reads "Rig/Base". The expected text for Broken.glb stops after the colon, leaving
    // the reason open. The templates are well-formed JSON, so the failures come from building the
    // objects.
    const Case cases[] = {
        {R"({ "name": "Rig", "model": "models/TestArm.glb", "children": [ { "node": "Base/Nope" } ] })",
         "templates/rig.json: Rig: node \"Base/Nope\" is not in model models/TestArm.glb"},
        {R"({ "name": "Rig", "model": "models/TestArm.glb", "children": [ { "node": "Base",
             "children": [ { "node": "Turret/Wing" } ] } ] })",
         "templates/rig.json: Rig/Base: node \"Turret/Wing\" is not in model models/TestArm.glb"},
        {R"({ "name": "Rig", "model": "models/Missing.glb" })",
         "templates/rig.json: Rig: cannot load model models/Missing.glb: the file does not exist"},
        {R"({ "name": "Rig", "model": "models/Text.glb" })",
         "templates/rig.json: Rig: cannot load model models/Text.glb: not a binary glTF file"},
        {R"({ "name": "Rig", "model": "models/Broken.glb" })",
         "templates/rig.json: Rig: cannot load model models/Broken.glb: "},
        {R"({ "name": "Rig", "children": [ { "node": "Base" } ] })",
         "templates/rig.json: Rig: node \"Base\": the parent has no model"},
        {R"({ "name": "Rig", "model": "models/TestArm.glb", "children": [ { "node": "Base", "name": "X" } ] })",
         "a node keeps its model's name"},
    };
    for (const Case& c : cases) {
        test.WriteContent("templates/rig.json", c.templateText);
        // BuildTemplate is called directly because its result carries the error text, where Build
        // would return only a pointer.
        LoadResult result =
            SceneLoader::BuildTemplate(*Resources::LoadTemplate("templates/rig.json"));
        EXPECT_FALSE(result.ok()) << c.templateText;
        // Looks for the expected text anywhere in the error, so an entry may give just a part of
        // the message, as the last case does.
        EXPECT_NE(result.error.find(c.expected), std::string::npos)
            << "error: " << result.error << "\nexpected: " << c.expected;
    }
}

} // namespace

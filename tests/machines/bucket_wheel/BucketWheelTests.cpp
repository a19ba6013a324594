#include "cameras/CameraOrbit.h"
#include "ground/Deformer.h"
#include "machines/bucket_wheel/ChaseViewDistance.h"
#include "machines/bucket_wheel/KDMBoomControl.h"
#include "machines/bucket_wheel/ToggleButtonOnDigger.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/KDMScoopControl.h"
#include "materials/scoops/KDMScoopTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/physics/VehicleCamera.h"
#include "zones/Deformable.h"

#include <gtest/gtest.h>

using namespace Construction;
using namespace platform;
using testing_support::TestWorld;

namespace {

/// The digging machine as a kinematic body: the wheel (with its own solid collider, a trigger
/// child carrying the cutting deformer) on the machine's root, which holds the wheel control;
/// the work screen's switch; and an ore face tagged "Ground" 10 m away.
struct Digger {
    TestWorld test;
    CarController* cars = test.Make<CarController>("CarController");
    Car* machine = test.Make<Car>("Digger");
    KDMScoopControl* control = machine->gameObject()->AddComponent<KDMScoopControl>();
    GameObject* wheel = GameObject::Create("Wheel", machine->transform());
    BoxCollider* wheelCollider = wheel->AddComponent<BoxCollider>();
    Deformer* cutter = nullptr;
    ToggleButtonOnDigger* toggle = nullptr;
    Button* button = nullptr;
    Mesh* face = nullptr;
    Deformable* ore = nullptr;

    Digger() {
        auto* body = machine->gameObject()->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        control->Scoop = wheel->transform();
        control->ScoopeCollider = wheelCollider;
        control->speed = 30;
        auto* edge = GameObject::Create("CuttingEdge", wheel->transform());
        // The trigger reaches deeper than the cut, so the face stays in it as it recedes.
        auto* reach = edge->AddComponent<BoxCollider>();
        reach->isTrigger = true;
        reach->size = {2, 2, 3};
        cutter = edge->AddComponent<Deformer>();
        cutter->_spacing = 1;
        cutter->SetEnabled(false);
        edge->AddComponent<KDMScoopTrigger>();
        cars->currentCar = machine;

        auto* switchObject = GameObject::Create("WheelSwitch");
        switchObject->AddComponent<Image>();
        button = switchObject->AddComponent<Button>();
        toggle = switchObject->AddComponent<ToggleButtonOnDigger>();

        // A vertical face of 5 × 5 vertices facing the machine, 10 m ahead.
        std::vector<Vector3> vertices;
        std::vector<int32_t> triangles;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                vertices.emplace_back(static_cast<float>(x - 2), static_cast<float>(y - 2), 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int a = y * 5 + x;
                triangles.insert(triangles.end(), {a, a + 5, a + 1, a + 1, a + 5, a + 6});
            }
        face = Mesh::Create("Face");
        face->SetVertices(vertices);
        face->SetTriangles(triangles);
        face->SetNormals(std::vector<Vector3>(vertices.size(), Vector3(0, 0, -1)));
        face->SetColors(std::vector<Color>(vertices.size(), Color(0, 0, 0, 1)));
        face->RecalculateBounds();
        auto* faceObject = GameObject::Create("OreFace");
        faceObject->tag = "Ground";
        faceObject->transform()->SetPosition({0, 0, 10});
        faceObject->AddComponent<MeshFilter>()->SetSharedMesh(face);
        faceObject->AddComponent<MeshCollider>();
        faceObject->AddComponent<MeshCollider>();
        ore = faceObject->AddComponent<Deformable>();
        test.Step();
    }
    ~Digger() { Mesh::Release(face); }

    void MoveTo(float z) {
        machine->transform()->SetPosition({0, 0, z});
        test.Step(2);
    }
    float centreDepth() const {
        return ore->GetComponent<MeshFilter>()->sharedMesh()->vertices()[12].z;
    }
};

} // namespace

// The on-screen switch starts and stops the wheel, shows its state in its colour and leaves
// the wheel's collider alone; ActivateScope switches the collider off while the wheel digs.
TEST(BucketWheel, TheSwitchRunsTheWheelAndOnlyActivateScopeTakesItsCollider) {
    Digger d;
    d.button->Press();
    EXPECT_TRUE(d.control->isScoopActive);
    EXPECT_TRUE(d.toggle->isOn);
    EXPECT_TRUE(d.wheelCollider->enabled());
    EXPECT_EQ(d.button->GetComponent<Image>()->color.r, 1);
    const float before = d.wheel->transform()->localEulerAngles().x;
    d.test.Step(10); // 0.2 s at 30 degrees a second
    const float turned = before - d.wheel->transform()->localEulerAngles().x;
    EXPECT_NEAR(std::fmod(turned + 360, 360), 6, 0.01f);

    d.button->Press();
    EXPECT_FALSE(d.control->isScoopActive);
    EXPECT_FALSE(d.toggle->isOn);
    EXPECT_EQ(d.button->GetComponent<Image>()->color.r, 0.5f);

    d.control->ActivateScope();
    EXPECT_TRUE(d.control->isScoopActive);
    EXPECT_FALSE(d.wheelCollider->enabled()) << "off while digging";
    EXPECT_FALSE(d.toggle->isOn) << "the switch keeps its own record";
    d.control->ActivateScope();
    EXPECT_TRUE(d.wheelCollider->enabled());
}

// The face is cut only while the running wheel is in it: standing in the face, switched off,
// nothing happens; switched on, the cutter is enabled and the face sinks; out of the face the
// cutter stops, and the belt carries ore while it cut.
TEST(BucketWheel, CutsTheOreFaceOnlyWhileTheRunningWheelIsInIt) {
    Digger d;
    auto* belt = GameObject::Create("Belt", d.machine->transform());
    auto* conveyor = belt->AddComponent<VisualContentStorage>();
    auto* ore = GameObject::Create("OreOnBelt", belt->transform())->AddComponent<Content>();
    ore->contentType = ContentType::IronOre;
    conveyor->contentVisuals.emplace_back(ore);
    auto* boom = d.machine->gameObject()->AddComponent<KDMBoomControl>();
    boom->wheel = d.control;
    boom->conveyor = conveyor;
    boom->secondsPerUnit = 0.1f;

    d.MoveTo(9.6f);
    d.test.Step(10);

    EXPECT_FALSE(d.cutter->enabled());
    EXPECT_FLOAT_EQ(d.centreDepth(), 0) << "the wheel stands";

    d.button->Press();
    d.test.Step(10);
    EXPECT_TRUE(d.cutter->enabled());
    EXPECT_TRUE(d.control->underGround);
    EXPECT_GT(d.centreDepth(), 0.05f) << "pushed into the face";
    ASSERT_TRUE(conveyor->CurrentContent());
    EXPECT_GT(conveyor->CurrentContent()->Count(), 0);

    d.MoveTo(-10);
    EXPECT_FALSE(d.cutter->enabled());
    EXPECT_FALSE(d.control->underGround);
    const float cut = d.centreDepth();
    const int carried = conveyor->CurrentContent()->Count();
    d.test.Step(10);
    EXPECT_FLOAT_EQ(d.centreDepth(), cut) << "out of reach of the face";
    EXPECT_EQ(conveyor->CurrentContent()->Count(), carried);
}

// The boom and the superstructure move at their speed and stop exactly at their limits.
TEST(BucketWheel, BoomJointsStopExactlyAtTheirLimits) {
    struct Case {
        float stick, angle, expected;
    };
    for (Case c : {Case{1, 9.5f, 10}, Case{-1, -11.9f, -12}, Case{0.6f, 0, 0}, Case{-0.6f, 0, 0},
                   Case{0.61f, 0, 0.5f}}) {
        float angle = c.angle;
        KDMBoomControl::Step(c.stick, angle, -12, 10, 2, 0.25f);
        EXPECT_FLOAT_EQ(angle, c.expected) << "stick " << c.stick << " from " << c.angle;
    }
}

// The machine's work view starts turned from its heading, so the tool is seen from the side
// and not through the machine; the view eases back to that side (its start marker), and the
// chase and work distances come back when the machine goes.
TEST(BucketWheel, WorkViewStartsFromTheSideAndDistancesComeBack) {
    TestWorld test;
    CarController* cars = test.Make<CarController>("CarController");
    auto* cameraObject = GameObject::Create("MainCamera");
    cars->mainCamera = cameraObject->AddComponent<Camera>();
    auto* chase = cameraObject->AddComponent<VehicleCamera>();
    auto* orbit = cameraObject->AddComponent<CameraOrbit>();
    auto* machine = GameObject::Create("Machine");
    machine->transform()->SetEulerAngles({0, 90, 0});
    test.Step();
    orbit->Init(machine->transform());
    const float chaseBefore = chase->distance, orbitBefore = orbit->distance;
    auto* view = machine->AddComponent<ChaseViewDistance>();
    view->orbitYaw = 70;
    view->orbitDistance = 24;
    test.Step();
    EXPECT_FLOAT_EQ(orbit->x, 160);
    EXPECT_FLOAT_EQ(orbit->distance, 24);
    ASSERT_TRUE(orbit->startPosition);
    EXPECT_NEAR(orbit->startPosition->eulerAngles().y, 160, 0.01f) << "the view eases back there";
    EXPECT_FLOAT_EQ(chase->distance, view->distance);

    Destroy(machine);
    test.Step();
    EXPECT_FLOAT_EQ(chase->distance, chaseBefore);
    EXPECT_FLOAT_EQ(orbit->distance, orbitBefore);
}

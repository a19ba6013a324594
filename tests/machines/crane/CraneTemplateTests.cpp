#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/crane/CraneAutoController.h"
#include "machines/crane/CraneTowerControl.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RopeJoint.h"
#include "platform/render/ParticleSystem.h"
#include "profile/CarsConfig.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/ToolAids.h"
#include "vehicles/controls/DriveGui.h"
#include "zones/gDestroyObj.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// The game's roster on flat ground with the shipped configuration, one crane spawned.
struct ShippedCrane {
    TestWorld test;
    GUIController* gui = nullptr;
    CarController* cars = nullptr;
    Car* car = nullptr;

    explicit ShippedCrane(CarType type) {
        platform::AudioDevice::SetSilent(true);
        MachineRig::ClearAxes();
        testing_support::UseShippedContent();
        testing_support::FlatGround();
        gui = test.Make<GUIController>("GUIController");
        cars = test.Make<CarController>("CarController");
        cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
        cars->driveGui = test.Make<DriveGui>("DriveGui"); // the panel is installed too
        auto* spawn = GameObject::Create("Spawn");
        car = cars->SpawnCar(type, spawn->transform());
        test.Simulate(1.5f);
        cars->SetDrivingMode(DrivingMode::WorkMode, false);
        test.Step();
    }
    ~ShippedCrane() { MachineRig::ClearAxes(); }
};

} // namespace

// The shipped tower crane stands on its base, and its levers and stick reach its joints; the
// hook height readout measures the hook above the ground, not above the crane's own parts.
TEST(CraneTemplates, TowerCraneIsOperatedFromItsPanel) {
    ShippedCrane s(CarType::CraneTower);
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* crane = s.car->GetComponent<CraneTowerControl>();
    ASSERT_TRUE(crane && crane->towerModel && crane->hookBase && crane->hook && crane->cableLine);
    const Vector3 base = s.car->transform()->position();
    const Vector3 hookAt = crane->hook->position();
    auto* aids = s.car->GetComponent<ToolAids>();
    ASSERT_NE(aids, nullptr);
    ASSERT_TRUE(aids->ToolHeight().has_value());
    EXPECT_NEAR(*aids->ToolHeight(), hookAt.y - 1.55f, 0.3f);

    s.gui->RaiseGuiEvent(crane->HookEventTag, 0.0f);
    s.gui->RaiseGuiEvent(crane->HookBaseEventTag, 1.0f);
    MachineRig::Stick(crane->CraneTowerRotateAxis.c_str(), 1);
    s.test.Simulate(2);
    EXPECT_LT(crane->hook->position().y, hookAt.y - 5) << "the hook goes down";
    EXPECT_GT(crane->currentBaseHookOffset.z, 4) << "the trolley runs out";
    EXPECT_GT(std::fabs(crane->towerModel->localEulerAngles().y), 10) << "the tower turns";
    EXPECT_LT((s.car->transform()->position() - base).magnitude(), 1e-3f) << "the base stays";
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// Both truck cranes hang their hook or ball on the hoist, outside the crane: it hangs still
// below the boom head, the readout measures it above the ground, and the hoist lowers it.
TEST(CraneTemplates, TruckCranesHangTheirLoadOnTheHoist) {
    for (CarType type : {CarType::CraneAuto, CarType::CraneAutoWithSphere}) {
        SCOPED_TRACE(CarTypeName(type));
        ShippedCrane s(type);
        ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
        auto* crane = s.car->GetComponent<CraneAutoController>();
        ASSERT_NE(crane, nullptr);
        GameObject* load = crane->physicHook.get();
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->transform()->parent(), s.cars->transform());
        auto* rope = load->GetComponent<platform::RopeJoint>();
        ASSERT_NE(rope, nullptr);
        EXPECT_EQ(rope->anchor.get(), crane->hookBase.get());
        EXPECT_NEAR(rope->CurrentLength(), rope->length, 0.02f);
        Vector3 below = crane->hookBase->position() - rope->WorldHangPoint();
        EXPECT_LT(std::hypot(below.x, below.z), 0.05f) << "hangs straight below the head";
        auto* aids = s.car->GetComponent<ToolAids>();
        ASSERT_TRUE(aids && aids->tool == crane->physicHookTool);
        ASSERT_TRUE(aids->ToolHeight().has_value());
        EXPECT_NEAR(*aids->ToolHeight(), crane->physicHookTool->position().y, 0.05f);

        const float top = rope->WorldHangPoint().y;
        // Out and up first, clear of the carrier's cab: room below the head.
        s.gui->RaiseGuiEvent(crane->partSecondEvent, 1.0f);
        s.gui->RaiseGuiEvent(crane->partFisrtEvent, 1.0f);
        s.test.Simulate(1.5f);
        s.gui->RaiseGuiEvent(crane->partFisrtEvent, 0.5f);
        s.gui->RaiseGuiEvent(crane->partSecondEvent, 0.5f);
        s.test.Simulate(4); // the swing dies down
        const float raised = rope->WorldHangPoint().y;
        EXPECT_GT(raised, top + 2);
        s.gui->RaiseGuiEvent(crane->partThirdEvent, 0.0f);
        s.test.Simulate(1);
        s.gui->RaiseGuiEvent(crane->partThirdEvent, 0.5f);
        s.test.Simulate(2);
        EXPECT_NEAR(rope->WorldHangPoint().y, raised - 3, 0.15f) << "the hoist lowers it by 3 m";
        EXPECT_NEAR(rope->CurrentLength(), rope->length, 0.05f);
        EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
    }
}

// The wrecking ball knocks a wall down by a real hit: the superstructure slews, the ball
// swings round into the wall, the wall goes and its rubble falls as loose bodies.
TEST(CraneTemplates, WreckingBallKnocksAWallDown) {
    ShippedCrane s(CarType::CraneAutoWithSphere);
    ASSERT_NE(s.car, nullptr);
    auto* crane = s.car->GetComponent<CraneAutoController>();
    GameObject* ball = crane->physicHook.get();
    ASSERT_NE(ball, nullptr);
    // A wall on the ball's slewing circle, 50 degrees round to the right.
    const Vector3 centre = crane->basePart->position();
    Vector3 offset = ball->transform()->position() - centre;
    offset.y = 0;
    const float radius = offset.magnitude();
    const float angle = 50 * 3.14159265f / 180;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(
        {centre.x + radius * std::sin(angle), 1.6f, centre.z + radius * std::cos(angle)});
    wall->transform()->SetRotation(platform::Quaternion::Euler(0, 50, 0));
    wall->AddComponent<platform::BoxCollider>()->size = {0.4f, 3.2f, 4};
    auto* destructible = wall->AddComponent<gDestroyObj>();
    int destroyed = 0;
    destructible->onDestroy = [&] { ++destroyed; };
    GameObject* rubble = GameObject::Create("Rubble");
    rubble->SetActive(false);
    std::vector<platform::Rigidbody*> bricks;
    for (int i = 0; i < 6; ++i) {
        auto* brick = GameObject::Create("Brick", rubble->transform());
        brick->transform()->SetPosition(wall->transform()->position() +
                                        Vector3(0.1f * i, 0.4f * i - 1.0f, 0.3f * i - 0.8f));
        brick->AddComponent<platform::BoxCollider>()->size = {0.4f, 0.35f, 0.6f};
        bricks.push_back(brick->AddComponent<platform::Rigidbody>());
        bricks.back()->mass = 150;
    }
    destructible->buildingGarbage = rubble;
    s.test.Step();

    MachineRig::Stick("CraneAutoHorizontal", 1);
    s.test.Simulate(4);
    MachineRig::Stick("CraneAutoHorizontal", 0);
    EXPECT_EQ(destroyed, 1) << "the swinging ball hit the wall";
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_TRUE(rubble->activeSelf());
    s.test.Simulate(3);
    for (platform::Rigidbody* brick : bricks)
        EXPECT_LT(brick->transform()->position().y, 0.8f) << "rubble falls and settles";
    EXPECT_NEAR(ball->GetComponent<platform::RopeJoint>()->CurrentLength(),
                ball->GetComponent<platform::RopeJoint>()->length, 0.05f);
}

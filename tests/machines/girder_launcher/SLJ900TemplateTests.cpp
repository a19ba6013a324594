#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/girder_launcher/SLJ900Controller.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "profile/CarsConfig.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/controls/DriveGui.h"
#include "vehicles/controls/ManipulatorControl.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <set>

using namespace Construction;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A bridge column on the launcher's line: a pier and the cap its binders clamp.
void Column(float z) {
    auto* pier = GameObject::Create("Pier");
    pier->transform()->SetPosition({0, 1.925f, z});
    pier->AddComponent<platform::BoxCollider>()->size = {2, 3.85f, 2};
    auto* cap = GameObject::Create("Cap");
    cap->tag = "Colon";
    cap->transform()->SetPosition({0, 4.0f, z});
    cap->AddComponent<platform::BoxCollider>()->size = {1.6f, 0.3f, 1.6f};
}

/// The shipped launcher on flat ground facing +z, its panel installed, in work mode.
struct ShippedLauncher {
    TestWorld test;
    GUIController* gui = nullptr;
    CarController* cars = nullptr;
    Car* car = nullptr;
    SLJ900Controller* launcher = nullptr;
    platform::Rigidbody* body = nullptr;

    ShippedLauncher() {
        platform::AudioDevice::SetSilent(true);
        MachineRig::ClearAxes();
        testing_support::UseShippedContent();
        testing_support::FlatGround();
        gui = test.Make<GUIController>("GUIController");
        cars = test.Make<CarController>("CarController");
        cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
        cars->driveGui = test.Make<DriveGui>("DriveGui");
        car = cars->SpawnCar(CarType::SLJ900, GameObject::Create("Spawn")->transform());
        if (!car) return;
        launcher = car->GetComponent<SLJ900Controller>();
        body = car->GetComponent<platform::Rigidbody>();
        test.Simulate(1);
    }
    ~ShippedLauncher() { MachineRig::ClearAxes(); }
    float Z() const { return car->transform()->position().z; }
    void Lever(const std::string& tag, float value, float seconds) {
        gui->RaiseGuiEvent(tag, value);
        test.Simulate(seconds);
        gui->RaiseGuiEvent(tag, 0.5f);
    }
};

} // namespace

// The shipped launcher's panel drives its four controls; its stick drives it straight only.
TEST(SLJ900Template, PanelLeversReachTheLauncherAndItOnlyDrivesStraight) {
    ShippedLauncher s;
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    ASSERT_TRUE(s.launcher && s.launcher->binderFirst && s.launcher->binderSecond &&
                s.launcher->spanElevator);
    std::set<std::string> levers;
    for (auto* lever :
         s.cars->driveGui->gameObject()->GetComponentsInChildren<ManipulatorControl>(true))
        levers.insert(lever->eventTag);
    EXPECT_EQ(levers, (std::set<std::string>{
                          s.launcher->MoveChasisEvent, s.launcher->BinderFirstEvent,
                          s.launcher->BinderSecondEvent, s.launcher->SpanElevatorEvent}));
    EXPECT_TRUE(s.car->GetComponent<VehiclePhysics>()->excavatorRotateDisable);
    EXPECT_NEAR(s.car->transform()->up().y, 1, 1e-3f) << "stands level on its bogies";

    s.cars->SetDrivingMode(DrivingMode::DriveMode, false);
    auto* physics = s.car->GetComponent<VehiclePhysics>();
    MachineRig::Drive(physics->excavatorVerticalAxis.c_str(), 1);
    MachineRig::Drive(physics->excavatorHorizontalAxis.c_str(), 1);
    s.test.Simulate(3);
    EXPECT_GT(s.Z(), 1) << "drives forward";
    EXPECT_NEAR(s.car->transform()->forward().z, 1, 1e-3f) << "but never turns";
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// A walk across two columns: the launcher drives its binders onto the first column, the
// chassis slides with the first binder holding until the second binder clamps the next
// column, the span elevator lifts while both hold, and lifting the first binder frees the
// launcher where it stands. Sliding with no binder holding is refused.
TEST(SLJ900Template, WalksAcrossTheColumns) {
    ShippedLauncher s;
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    SLJ900Controller& l = *s.launcher;
    Column(8);
    Column(33);

    s.Lever(l.MoveChasisEvent, 1, 1); // the wrong sequence: nothing holds yet
    EXPECT_NEAR(s.Z(), 0, 0.05f);

    s.cars->SetDrivingMode(DrivingMode::DriveMode, false);
    auto* physics = s.car->GetComponent<VehiclePhysics>();
    MachineRig::Drive(physics->excavatorVerticalAxis.c_str(), 0.6f);
    for (int i = 0; i < 300 && !l.isTouching[0]; ++i)
        s.test.Step();
    MachineRig::Drive(physics->excavatorVerticalAxis.c_str(), 0);
    s.cars->SetDrivingMode(DrivingMode::WorkMode, false);
    ASSERT_TRUE(l.isTouching[0] && l.isTouching[1]) << "both binders on the first column";
    s.test.Step();
    EXPECT_TRUE(s.body->isKinematic);
    const float column = l.binderFirst->position().z;
    EXPECT_NEAR(column, 8, 1.1f); // clamped where its lock meets the cap

    // Lift the second binder off, slide, and set it down again on the way.
    s.Lever(l.BinderSecondEvent, 0, 0.6f);
    EXPECT_FALSE(l.isTouching[1]);
    EXPECT_TRUE(l.isTouching[0]);
    s.gui->RaiseGuiEvent(l.MoveChasisEvent, 1);
    s.Lever(l.BinderSecondEvent, 1, 0.8f);
    for (int i = 0; i < 200 && !l.isTouching[1]; ++i)
        s.test.Step();
    s.gui->RaiseGuiEvent(l.MoveChasisEvent, 0.5f);
    ASSERT_TRUE(l.isTouching[1]) << "the second binder clamps the next column";
    EXPECT_NEAR(l.binderSecond->position().z, 33, 1);
    EXPECT_NEAR(l.binderFirst->position().z, column, 1e-3f) << "the first binder stayed put";
    const float walked = s.Z();
    s.test.Simulate(0.5f);
    EXPECT_EQ(s.Z(), walked) << "both holding: the chassis stops";

    const float span = l.spanElevator->position().y;
    s.Lever(l.SpanElevatorEvent, 1, 1);
    EXPECT_GT(l.spanElevator->position().y, span + 0.2f);

    s.Lever(l.BinderFirstEvent, 1, 0.6f);
    EXPECT_FALSE(l.isTouching[0]);
    s.test.Simulate(1);
    EXPECT_FALSE(s.body->isKinematic);
    EXPECT_EQ(l.binderFirst->parent(), s.car->transform());
    EXPECT_NEAR(s.Z(), walked, 0.2f) << "freed where it stands";
    EXPECT_NEAR(s.car->transform()->up().y, 1, 1e-3f);
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

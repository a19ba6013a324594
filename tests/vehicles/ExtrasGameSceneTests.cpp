// The excavator and the truck spawned by the vehicle controller on the shipped map: they
// stand on the terrain, their panels are installed and switch with the driving mode, and the
// excavator's drive axes move it.
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Scrollbar.h"
#include "profile/DataFolder.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/controls/CheckerControl.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::DataFolder;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

namespace {

// A path that finds no object counts as inactive, so an EXPECT_FALSE on it also holds when the
// panel does not exist at all.
bool Active(const char* path) {
    GameObject* object = GameObject::Find(path);
    return object && object->activeInHierarchy();
}

} // namespace

TEST(ExtrasGameScene, ExcavatorAndTruckSpawnOnTheMapWithTheirPanels) {
    DataFolder data;
    TestWorld test;
    UseShippedContent();
    // The virtual axes are reached through a static accessor, so a value left by an earlier test
    // could drive the machine. The clear at the end is skipped when an ASSERT returns early, which
    // is why the test also clears here.
    platform::AxisRegistry::Virtual().Clear();
    ASSERT_TRUE(test.world().LoadSceneNow(GameManager::GAME_SCENE_NAME));
    test.Step(3);
    CarController* cars = CarController::Instance();
    ASSERT_NE(cars, nullptr);
    // The first contract's spawn point at the depot.
    auto* spawn = GameObject::Create("TestSpawn");
    // Both machines are spawned from this one transform, the truck after the excavator has been
    // cleared.
    spawn->transform()->SetPosition({190, 0.2f, 140});

    ASSERT_NE(cars->SpawnCar(CarType::Excavator, spawn->transform()), nullptr);
    test.Simulate(2);
    GameObject* excavator = GameObject::Find("CarController/Excavator(Clone)");
    ASSERT_NE(excavator, nullptr);
    // The dot product of two unit vectors is the cosine of the tilt, so 0.99 allows a lean of
    // about 8 degrees.
    EXPECT_GT(Vector3::Dot(excavator->transform()->up(), Vector3::up()), 0.99f);
    auto* physics = excavator->GetComponent<VehiclePhysics>();
    // One diagonal pair covers both axles and both sides.
    EXPECT_TRUE(physics->frontLeftWheel->isGrounded() && physics->rearRightWheel->isGrounded());
    EXPECT_TRUE(Active("DriveGui/ExcavatorGui(Clone)/DriveScreen/DriveStick"));
    EXPECT_FALSE(Active("DriveGui/ExcavatorGui(Clone)/WorkScreen"));

    // Taken after the machine has settled, so the drop onto the terrain does not count as driving.
    Vector3 start = excavator->transform()->position();
    platform::AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 1);
    test.Simulate(3);
    platform::AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 0);
    EXPECT_GT((excavator->transform()->position() - start).magnitude(), 3) << "the tracks drive";
    // Gives the machine a second with the axis released before work mode makes its body kinematic.
    test.Simulate(1);

    cars->SetDrivingMode(DrivingMode::WorkMode, false);
    test.Step();
    EXPECT_TRUE(Active("DriveGui/ExcavatorGui(Clone)/WorkScreen/BoomArmStick"));
    EXPECT_TRUE(Active("DriveGui/ExcavatorGui(Clone)/WorkScreen/BucketSwingStick"));
    EXPECT_FALSE(Active("DriveGui/ExcavatorGui(Clone)/DriveScreen"));
    EXPECT_TRUE(excavator->GetComponent<platform::Rigidbody>()->isKinematic);
    cars->SetDrivingMode(DrivingMode::DriveMode, false);

    cars->ClearCar();
    // Gives the removal two steps before the next machine is spawned at the same place.
    test.Step(2);
    ASSERT_NE(cars->SpawnCar(CarType::Truck, spawn->transform()), nullptr);
    test.Simulate(2);
    GameObject* truck = GameObject::Find("CarController/Truck(Clone)");
    ASSERT_NE(truck, nullptr);
    EXPECT_GT(Vector3::Dot(truck->transform()->up(), Vector3::up()), 0.99f);
    EXPECT_FALSE(Active("DriveGui/TruckGui(Clone)/WorkScreen"));
    cars->SetDrivingMode(DrivingMode::WorkMode, false);
    test.Step();
    // Looked up directly instead of through Active(), because the component on it is read below
    // and a null object must stop the test first.
    GameObject* tipSwitch = GameObject::Find("DriveGui/TruckGui(Clone)/WorkScreen/TipSwitch");
    ASSERT_NE(tipSwitch, nullptr);
    EXPECT_TRUE(tipSwitch->activeInHierarchy());
    // This is the tag under which the tipping tests raise the GUI event that starts the truck's
    // body.
    EXPECT_EQ(tipSwitch->GetComponent<CheckerControl>()->eventTag, "TruckTip");
    // The message is evaluated only when the expectation fails, so the first element is not read
    // from an empty list.
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
    platform::AxisRegistry::Virtual().Clear();
}

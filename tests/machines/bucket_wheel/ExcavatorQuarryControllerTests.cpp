#include "machines/MachineRig.h"
#include "machines/bucket_wheel/ExcavatorQuarryController.h"
#include "machines/excavator/ExcavatorController.h"
#include "machines/excavator/QuarryExcavatorController.h"
#include "platform/core/Instantiate.h"
#include "platform/math/Quaternion.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Construction;
using machine_tests::MachineRig;
using platform::Quaternion;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

ExcavatorQuarryController* AddWheelMachine(MachineRig& rig) {
    auto* machine = rig.root->AddComponent<ExcavatorQuarryController>();
    machine->scoop = rig.bucket;
    machine->tower = rig.tower;
    machine->smallArmInputAxis = "Wheel";
    machine->hydraulicSound = rig.sound;
    return machine;
}

} // namespace

// On a vehicle of type ExcavatorQuarry the digging part is tweened to (270, 270, 0) from the
// first frames, whatever its pose. That x lies above the +30 limit, so a negative stick does
// nothing and any positive one (no dead zone) lowers it at full speed to -30.
TEST(ExcavatorQuarryController, DiggingPartStartsAtItsRestPoseAndOnlyAPositiveStickMovesIt) {
    TestWorld test;
    MachineRig rig(CarType::ExcavatorQuarry);
    auto* machine = AddWheelMachine(rig);
    rig.bucket->SetLocalEulerAngles({0, 40, 0});
    rig.Activate();
    EXPECT_EQ(machine->typeOfVehicle, CarType::ExcavatorQuarry);
    EXPECT_TRUE(machine->curRotation == Vector3(270, 270, 0));

    // A new 0.1 s tween starts every frame from wherever the others left the part, so the
    // part closes in on the target rather than landing on it after 0.1 s.
    test.Step(60);
    EXPECT_LT(Quaternion::Angle(rig.bucket->localRotation(), Quaternion::Euler(270, 270, 0)),
              0.05f);
    EXPECT_FALSE(rig.sound->isPlaying());

    MachineRig::Stick("Wheel", -1);
    test.Step(10);
    EXPECT_FLOAT_EQ(machine->curRotation.x, 270);
    EXPECT_FALSE(rig.sound->isPlaying());

    MachineRig::Stick("Wheel", 0.05f);
    test.Step(1);
    EXPECT_NEAR(machine->curRotation.x, 269, 1e-3f) << "50 degrees a second at any deflection";
    EXPECT_TRUE(rig.sound->isPlaying());

    test.Step(400);
    EXPECT_LE(machine->curRotation.x, -30);
    EXPECT_GT(machine->curRotation.x, -31.001f);
    EXPECT_LT(
        Quaternion::Angle(rig.bucket->localRotation(), Quaternion::Euler(machine->curRotation)),
        0.01f);
    EXPECT_FALSE(rig.sound->isPlaying()) << "stopped once the target reached its limit";
    EXPECT_FLOAT_EQ(machine->curRotation.y, 270);
}

// Any other vehicle type starts the target at (0, 0, 0).
TEST(ExcavatorQuarryController, OtherVehiclesStartTheTargetAtZero) {
    TestWorld test;
    MachineRig rig(CarType::Excavator);
    auto* machine = AddWheelMachine(rig);
    machine->curRotation = {5, 5, 5};
    rig.Activate();
    EXPECT_EQ(machine->typeOfVehicle, CarType::Excavator);
    EXPECT_TRUE(machine->curRotation == Vector3(0, 0, 0));
}

// The tower swing keeps only the yaw: any tilt of the tower is levelled in the same frame.
TEST(ExcavatorQuarryController, TowerSwingLevelsTheTower) {
    TestWorld test;
    MachineRig rig;
    AddWheelMachine(rig);
    rig.tower->SetLocalEulerAngles({10, 20, 5});
    rig.Activate();
    MachineRig::Stick("ScoopRotateAction", -0.5f);
    test.Step(1);
    Vector3 euler = rig.tower->localEulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.y, 20 - 0.5f * 10 * 0.02f, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
}

// Standing still does not lock the machine: after working it stands dynamic in drive mode,
// however long it waits, and drives off; in work mode it stays fixed.
TEST(ExcavatorQuarryController, StandingStillInDriveModeLeavesTheBodyFreeToDrive) {
    TestWorld test;
    MachineRig rig(CarType::ExcavatorQuarry);
    AddWheelMachine(rig);
    rig.Activate();
    test.Step(1);
    rig.car->ChangeDriveMode(DrivingMode::WorkMode);
    test.Step(30);
    EXPECT_TRUE(rig.body->isKinematic);

    rig.car->ChangeDriveMode(DrivingMode::DriveMode);
    test.Step(30);
    EXPECT_FALSE(rig.body->isKinematic);
    const Vector3 start = rig.root->transform()->position();
    rig.body->SetVelocity({0, 0, 2});
    test.Step(50); // one second
    EXPECT_NEAR(rig.root->transform()->position().z - start.z, 2, 0.1f);
}

// Each machine registers on its first frame, on its own Car, the reaction that makes the body
// kinematic exactly in work mode. Once the machine is gone the reaction does nothing.
TEST(MachineModeChange, BodyIsKinematicExactlyInWorkMode) {
    using Adder = std::function<platform::Behaviour*(MachineRig&)>;
    const std::pair<const char*, Adder> machines[] = {
        {"ExcavatorController",
         [](MachineRig& rig) { return rig.root->AddComponent<ExcavatorController>(); }},
        {"QuarryExcavatorController",
         [](MachineRig& rig) { return rig.root->AddComponent<QuarryExcavatorController>(); }},
        {"ExcavatorQuarryController",
         [](MachineRig& rig) { return rig.root->AddComponent<ExcavatorQuarryController>(); }},
    };
    for (const auto& [name, add] : machines) {
        SCOPED_TRACE(name);
        TestWorld test;
        MachineRig rig;
        platform::Behaviour* machine = add(rig);
        rig.Activate();
        EXPECT_FALSE(rig.car->onChangeMode) << "registered on the first frame, not before";
        test.Step(1);
        ASSERT_TRUE(rig.car->onChangeMode);

        rig.car->ChangeDriveMode(DrivingMode::WorkMode);
        EXPECT_TRUE(rig.body->isKinematic);
        rig.car->ChangeDriveMode(DrivingMode::DriveMode);
        EXPECT_FALSE(rig.body->isKinematic);

        platform::Destroy(machine);
        test.Step(1);
        rig.car->ChangeDriveMode(DrivingMode::WorkMode);
        EXPECT_FALSE(rig.body->isKinematic) << "a destroyed machine no longer reacts";
    }
}

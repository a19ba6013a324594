#include "CarWorld.h"

#include "platform/physics/Rigidbody.h"
#include "vehicles/physics/VehicleOnScreenControl.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::CarWorld;

namespace {

/// A current vehicle with the vehicle physics and an on-screen handbrake, standing still.
struct HandbrakeRig {
    CarWorld world;
    Car* car = nullptr;
    VehicleOnScreenControl* handbrake = nullptr;
    HandbrakeRig() {
        car = world.test.Make<Car>("Loader", world.cars->transform());
        car->gameObject()->AddComponent<platform::Rigidbody>()->isKinematic = true;
        auto* physics = car->gameObject()->AddComponent<VehiclePhysics>();
        handbrake = world.test.Make<VehicleOnScreenControl>("Handbrake");
        physics->handbrakeControl = handbrake;
        world.cars->currentCar = car;
    }
    /// Steps frames and tells in which of them the handbrake was held.
    std::vector<bool> Held(int frames) {
        std::vector<bool> held;
        for (int i = 0; i < frames; ++i) {
            world.test.Step();
            held.push_back(handbrake->pressing);
        }
        return held;
    }
};

} // namespace

// Entering work presses the handbrake from the next frame on for two seconds (100 frames of
// 0.02 s), then lets it go.
TEST(CarHandbrake, WorkModeHoldsTheHandbrakeForTwoSecondsFromTheNextFrame) {
    HandbrakeRig rig;
    rig.world.cars->SetDrivingMode(DrivingMode::WorkMode, false);
    EXPECT_FALSE(rig.handbrake->pressing) << "not in the frame of the switch";
    auto held = rig.Held(103);
    EXPECT_TRUE(held[0]);
    EXPECT_EQ(rig.handbrake->input, 0);
    EXPECT_TRUE(held[99]) << "still held just before two seconds";
    EXPECT_FALSE(held[101]);
    EXPECT_FALSE(held[102]);
}

TEST(CarHandbrake, DriveModeLeavesTheHandbrakeAlone) {
    HandbrakeRig rig;
    rig.world.cars->SetDrivingMode(DrivingMode::DriveMode, false);
    for (bool held : rig.Held(120))
        ASSERT_FALSE(held);
    rig.handbrake->SimulatePress(); // the player's own handbrake
    rig.world.cars->SetDrivingMode(DrivingMode::DriveMode, false);
    rig.Held(120);
    EXPECT_TRUE(rig.handbrake->pressing);
}

// A second switch into work a second later starts its own routine: it does not postpone the
// first one's release, and it releases again at its own end.
TEST(CarHandbrake, TwoRoutinesRunIndependently) {
    HandbrakeRig rig;
    rig.world.cars->SetDrivingMode(DrivingMode::WorkMode, false);
    rig.Held(50);
    rig.world.cars->SetDrivingMode(DrivingMode::WorkMode, false);
    auto held = rig.Held(54);
    EXPECT_TRUE(held[0]);
    EXPECT_FALSE(held[53]) << "the first routine let go at two seconds";
    rig.handbrake->SimulatePress(); // pressed again between the two ends
    held = rig.Held(50);
    EXPECT_FALSE(held[49]) << "the second routine let go at its own end";
}

TEST(CarHandbrake, UpHandbreakWithoutVehiclePhysicsDoesNothing) {
    CarWorld world;
    auto* bare = world.test.Make<Car>("Bare");
    bare->UpHandbreak();
    world.test.Simulate(2.5f);
    EXPECT_TRUE(world.test.Errors().empty());
}

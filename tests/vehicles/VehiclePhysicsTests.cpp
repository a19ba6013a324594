#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::AxisRegistry;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A 1500 kg box on four wheels on a large flat ground, with its car controller.
struct TestVehicle {
    platform::Rigidbody* body = nullptr;
    VehiclePhysics* car = nullptr;
    std::vector<platform::WheelCollider*> wheels;

    explicit TestVehicle(bool tracked = false) {
        AxisRegistry::Virtual().Clear();
        auto* ground = platform::GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<platform::BoxCollider>()->size = {400, 1, 400};

        auto* root = platform::GameObject::Create("Car");
        root->transform()->SetPosition({0, 1.0f, 0});
        body = root->AddComponent<platform::Rigidbody>();
        body->mass = 1500;
        body->drag = 0.5f;
        auto* hull = platform::GameObject::Create("Hull", root->transform());
        hull->transform()->SetLocalPosition({0, 0.5f, 0});
        hull->AddComponent<platform::BoxCollider>()->size = {1.8f, 0.6f, 4};
        const float x[4] = {-0.9f, 0.9f, -0.9f, 0.9f}, z[4] = {1.4f, 1.4f, -1.4f, -1.4f};
        for (int i = 0; i < 4; ++i) {
            auto* wheelObject =
                platform::GameObject::Create("Wheel" + std::to_string(i), root->transform());
            wheelObject->transform()->SetLocalPosition({x[i], 0, z[i]});
            auto* wheel = wheelObject->AddComponent<platform::WheelCollider>();
            wheel->radius = 0.4f;
            wheel->suspensionDistance = 0.3f;
            wheels.push_back(wheel);
        }
        car = root->AddComponent<VehiclePhysics>();
        car->frontLeftWheel = wheels[0];
        car->frontRightWheel = wheels[1];
        car->rearLeftWheel = wheels[2];
        car->rearRightWheel = wheels[3];
        car->engineTorque = 1000;
        car->excavator = tracked;
        car->externalController = true;
    }
    ~TestVehicle() { AxisRegistry::Virtual().Clear(); }
    float speed() const { return body->velocity().magnitude(); }
    float forwardSpeed() const {
        return Vector3::Dot(body->velocity(), body->transform()->forward());
    }
    float yaw() const { return body->transform()->eulerAngles().y; }
};

} // namespace

// 30 % throttle of a 1000 N·m engine: the drag balances the drive at a steady speed in first
// gear; then the brake pedal stops the car, and holding it at a standstill selects reverse.
TEST(VehiclePhysics, ThrottleReachesAStableSpeedAndTheBrakeStopsThenReverses) {
    TestWorld test;
    TestVehicle v;
    test.Simulate(2);
    v.car->throttleInput = 0.3f;
    test.Simulate(15);
    float early = v.speed();
    test.Simulate(5);
    float late = v.speed();
    EXPECT_GT(late, 1.5f);
    EXPECT_NEAR(late, early, 0.03f * late) << "stable speed";
    EXPECT_GT(v.forwardSpeed(), 0);
    EXPECT_EQ(v.car->direction, 1);
    EXPECT_GT(v.wheels[2]->motorTorque, 0);

    v.car->throttleInput = 0;
    v.car->brakeInput = 1;
    test.Simulate(0.1f);
    EXPECT_FLOAT_EQ(v.wheels[0]->brakeTorque, v.car->brakeTorque);
    float slowest = v.speed();
    for (int i = 0; i < 30 && slowest > 0.1f; ++i) {
        test.Simulate(0.1f);
        slowest = std::min(slowest, v.speed());
    }
    EXPECT_LT(slowest, 0.1f) << "stops under the brake";
    test.Simulate(3);
    EXPECT_EQ(v.car->direction, -1);
    EXPECT_LT(v.forwardSpeed(), -0.5f) << "the brake pedal drives backwards in reverse";
    // The throttle brakes a reversing car and, once it stands, selects first gear again.
    v.car->brakeInput = 0;
    v.car->throttleInput = 1;
    test.Simulate(4);
    EXPECT_EQ(v.car->direction, 1);
    EXPECT_GT(v.forwardSpeed(), 0.5f);
}

TEST(VehiclePhysics, AutomaticGearboxShiftsUpWithSpeedAndDownWhenSlowing) {
    TestWorld test;
    TestVehicle v;
    v.body->drag = 0.05f;
    v.car->engineTorque = 2000;
    // Early shifts keep the run on the test ground.
    v.car->gearShiftUpRPM = 2500;
    v.car->gearShiftDownRPM = 1200;
    v.car->maxspeed = 60;
    test.Simulate(1);
    v.car->throttleInput = 1;
    int highest = 0;
    for (int i = 0; i < 80; ++i) {
        test.Simulate(0.1f);
        highest = std::max(highest, v.car->currentGear);
        ASSERT_LE(v.car->engineRPM, v.car->maxEngineRPM);
    }
    EXPECT_GE(highest, 2);
    EXPECT_LE(v.speed() * 3.6f, v.car->maxspeed + 3) << "held near the maximum speed";
    v.car->throttleInput = 0;
    v.car->brakeInput = 0.3f;
    for (int i = 0; i < 100 && v.speed() > 0.5f; ++i)
        test.Simulate(0.1f);
    EXPECT_EQ(v.car->currentGear, 0);
}

TEST(VehiclePhysics, MaximumSpeedCutsTheEngine) {
    TestWorld test;
    TestVehicle v;
    v.body->drag = 0.05f;
    v.car->engineTorque = 2000;
    v.car->maxspeed = 20;
    v.car->throttleInput = 1;
    test.Simulate(10);
    EXPECT_LT(v.forwardSpeed() * 3.6f, 22.0f);
    EXPECT_GT(v.forwardSpeed() * 3.6f, 15.0f);
}

TEST(VehiclePhysics, SteeringLimitNarrowsWithSpeed) {
    TestWorld test;
    TestVehicle v;
    v.car->steerInput = 1;
    test.Simulate(0.5f);
    EXPECT_NEAR(v.wheels[0]->steerAngle, 40, 0.5f);
    EXPECT_FLOAT_EQ(v.wheels[2]->steerAngle, 0);
    v.body->SetVelocity(v.body->transform()->forward() * (80 / 3.6f));
    test.Step();
    EXPECT_LT(v.wheels[0]->steerAngle, 17);
}

// The tracked mapping of drive stick v and turn stick h.
TEST(VehiclePhysics, TrackedMappingTable) {
    struct Case {
        float v, h;
        bool rotateDisable, gearChanging;
        float throttle, brake, handbrake, turn;
    };
    const Case cases[] = {
        {0, 0, false, false, 0, 0, 1, 0},          // both at rest: held by the handbrake
        {0.5f, 0.1f, false, false, 0.5f, 0, 0, 0}, // turn inside the dead zone
        {1, 0.9f, false, false, 0, 0, 0, 0.9f},    // a strong turn stops driving
        {1, 0.5f, false, false, 1, 0, 0, 0.5f},    // drive and turn together
        {-0.6f, 0.3f, false, false, 0, 0.6f, 0, 0.3f},
        {-1, -0.85f, false, false, 0, 0, 0, -0.85f},
        {1, 0.9f, true, false, 1, 0, 0, 0},       // turning disabled: the stick does nothing
        {0, 0.9f, true, false, 0, 0, 1, 0},       // ... and a resting drive stick holds still
        {1, 0, false, true, 0, 0, 0, 0},          // no throttle while a gear changes
        {0, 0.1f, false, false, 0, 0, 1, 0},      // the dead zone counts as rest
        {0.05f, 0, false, false, 0.05f, 0, 0, 0}, // any drive releases the handbrake
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("v " + std::to_string(c.v) + " h " + std::to_string(c.h) +
                     (c.rotateDisable ? " disabled" : "") + (c.gearChanging ? " shifting" : ""));
        TrackedDriveInput in =
            VehiclePhysics::MapTrackedInput(c.v, c.h, c.rotateDisable, c.gearChanging);
        EXPECT_FLOAT_EQ(in.throttle, c.throttle);
        EXPECT_FLOAT_EQ(in.brake, c.brake);
        EXPECT_FLOAT_EQ(in.handbrake, c.handbrake);
        EXPECT_FLOAT_EQ(in.turn, c.turn);
        EXPECT_FLOAT_EQ(in.steer, 0);
    }
}

TEST(VehiclePhysics, TrackedDriveTurnsOnTheSpotAndHoldsWhenTheSticksRest) {
    TestWorld test;
    TestVehicle v(true);
    v.car->rotationModificator = 2;
    test.Simulate(1);
    // Sticks at rest: the handbrake holds with the plain brake torque on every wheel.
    EXPECT_FLOAT_EQ(v.car->handbrakeInput, 1);
    for (auto* wheel : v.wheels)
        EXPECT_FLOAT_EQ(wheel->brakeTorque, v.car->brakeTorque);

    AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 1);
    AxisRegistry::Virtual().SetAxis("ExcavatorMovingHorizontal", 0.9f);
    float before = v.yaw();
    test.Simulate(1);
    // 40 × 0.9 × 2 degrees a second, and no drive.
    EXPECT_NEAR(std::fmod(v.yaw() - before + 360, 360.0f), 72, 4);
    EXPECT_FLOAT_EQ(v.car->throttleInput, 0);
    EXPECT_FLOAT_EQ(v.car->handbrakeInput, 0);
    EXPECT_FLOAT_EQ(v.wheels[0]->steerAngle, 0);

    v.car->excavatorRotateDisable = true;
    before = v.yaw();
    test.Simulate(1);
    EXPECT_NEAR(v.yaw(), before, 2.0f);
    EXPECT_GT(v.forwardSpeed(), 0.3f) << "the drive stick alone drives";
}

TEST(VehiclePhysics, HandbrakeControlPressAndReleaseAndTheWheeledFactor) {
    TestWorld test;
    TestVehicle v;
    auto* control = v.body->gameObject()->AddComponent<VehicleOnScreenControl>();
    v.car->handbrakeControl = control;
    control->SimulatePress();
    test.Simulate(0.1f);
    EXPECT_FLOAT_EQ(v.car->handbrakeInput, 1);
    EXPECT_FLOAT_EQ(v.wheels[3]->brakeTorque, 2.5f * v.car->brakeTorque);
    control->SimulateRelease();
    test.Simulate(0.1f);
    EXPECT_FLOAT_EQ(v.car->handbrakeInput, 0);
    EXPECT_FLOAT_EQ(v.wheels[3]->brakeTorque, 0);
}

TEST(VehiclePhysics, BoostDoublesTheControlValueWithinOneToTwoAndAHalf) {
    TestWorld test;
    TestVehicle v(true);
    auto* boost = v.body->gameObject()->AddComponent<VehicleOnScreenControl>();
    v.car->boostControl = boost;
    test.Step();
    EXPECT_FLOAT_EQ(v.car->boostInput, 1);
    boost->input = 0.8f;
    test.Step();
    EXPECT_FLOAT_EQ(v.car->boostInput, 1.6f);
    boost->input = 1;
    test.Step();
    EXPECT_FLOAT_EQ(v.car->boostInput, 2);
}

// Each call slows the machine for 2 seconds and restores the values saved at creation on its
// own, even while a later call still runs.
TEST(VehiclePhysics, DownSpeedFromDigSlowsForTwoSeconds) {
    TestWorld test;
    TestVehicle v(true);
    test.Step();
    v.car->DownSpeedFromDig();
    EXPECT_FLOAT_EQ(v.car->engineTorque, 5000);
    EXPECT_FLOAT_EQ(v.car->maxspeed, 10);
    test.Simulate(1);
    v.car->DownSpeedFromDig();
    test.Simulate(1.1f);
    // Restored to the values of creation (the defaults here).
    EXPECT_FLOAT_EQ(v.car->engineTorque, 2000);
    EXPECT_FLOAT_EQ(v.car->maxspeed, 100);
    test.Simulate(1);
    EXPECT_FLOAT_EQ(v.car->engineTorque, 2000);
}

// In a steady turn the anti-roll bars keep the body more upright than bare springs do.
TEST(VehiclePhysics, AntiRollReducesBodyRollInATurn) {
    auto rollInTurn = [](float antiRoll) {
        TestWorld test;
        TestVehicle v;
        v.car->antiRoll = antiRoll;
        v.car->engineTorque = 1500;
        test.Simulate(1);
        v.car->throttleInput = 1;
        test.Simulate(2);
        v.car->throttleInput = 0.4f;
        v.car->steerInput = 1;
        test.Simulate(2);
        return Vector3::Angle(v.body->transform()->up(), Vector3::up());
    };
    float bare = rollInTurn(0);
    float withBars = rollInTurn(30000);
    EXPECT_GT(bare, 0.5f) << "the turn rolls the body";
    EXPECT_LT(withBars, 0.7f * bare);
}

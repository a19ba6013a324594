/*
 * Builds a four-wheeled car on flat ground and checks how its wheels carry, drive, steer and brake
 * it, then checks a single wheel hanging in the air. MakeVehicle assembles the body, hull and
 * wheels, and Drive sets the torques that the following Simulate calls act on. The car test is one
 * continuous run, so each stage starts from the motion the previous one left behind.
 */
#include "PhysicsTestSupport.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace physics_tests;
using testing_support::TestWorld;

namespace {

struct Vehicle {
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    float speed() const { return body->velocity().magnitude(); }
    // The torques are per wheel: a motor value of 300 puts 1200 on the car in total. Both are set
    // together, so Drive(0, 3000) cuts the motor as it brakes.
    void Drive(float motor, float brake) {
        for (auto* wheel : wheels) {
            wheel->motorTorque = motor;
            wheel->brakeTorque = brake;
        }
    }
};

Vehicle MakeVehicle() {
    // The box is 1 high and centred at -0.5, which puts the ground's surface at y = 0.
    MakeBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
    Vehicle v;
    auto* root = GameObject::Create("Car");
    root->transform()->SetPosition({0, 1.0f, 0});
    v.body = root->AddComponent<Rigidbody>();
    v.body->mass = 1500;
    v.body->drag = 0.5f;
    auto* hull = MakeBox("Hull", {0, 0, 0}, {1.8f, 0.6f, 4});
    hull->transform()->SetParent(root->transform(), false);
    hull->transform()->SetLocalPosition({0, 0.5f, 0});
    // Wheels 0 and 1 are the front pair and 2 and 3 the rear pair, with even numbers on the left.
    // The car test steers by these indices, so the order must stay.
    const float x[4] = {-0.9f, 0.9f, -0.9f, 0.9f}, z[4] = {1.4f, 1.4f, -1.4f, -1.4f};
    for (int i = 0; i < 4; ++i) {
        auto* wheelObject = GameObject::Create("Wheel" + std::to_string(i), root->transform());
        wheelObject->transform()->SetLocalPosition({x[i], 0, z[i]});
        auto* wheel = wheelObject->AddComponent<WheelCollider>();
        wheel->radius = 0.4f;
        wheel->suspensionDistance = 0.3f;
        v.wheels.push_back(wheel);
    }
    return v;
}

} // namespace

// A car on four wheels with a steady 30 % of a 1000 N·m motor settles at a steady speed (the
// drag balances the drive), reads back its wheel speed and steering, and stops under brakes.
TEST(WheelCollider, FourWheelBodyReachesAStableSpeedAndStopsUnderBrakes) {
    TestWorld test;
    Vehicle car = MakeVehicle();
    // With the root at 1.0, a fully extended wheel reaches down to 1.0 - 0.3 - 0.4 = 0.3, so the
    // car has to drop and settle before it can be checked at rest.
    test.Simulate(3);
    for (auto* wheel : car.wheels)
        EXPECT_TRUE(wheel->isGrounded());
    EXPECT_NEAR(car.speed(), 0, 0.05f) << "standing still on its springs";
    Vector3 pose;
    Quaternion rotation;
    car.wheels[0]->GetWorldPose(pose, rotation);
    EXPECT_NEAR(pose.y, 0.4f, 0.02f) << "the wheel model touches the ground";

    car.Drive(0.3f * 1000, 0);
    test.Simulate(15);
    float early = car.speed();
    test.Simulate(5);
    float late = car.speed();
    // Without this lower bound, a car that never moved would pass the stable speed check below.
    EXPECT_GT(late, 2.0f);
    EXPECT_NEAR(late, early, 0.03f * late) << "stable speed";
    EXPECT_GT(car.body->velocity().z, 0) << "motor torque drives forward";
    // Rolling without slip: rpm = speed / circumference × 60.
    float expectedRpm = late / (2 * 3.14159265f * 0.4f) * 60;
    // At a speed of 4, for example, a wheel of radius 0.4 turns at about 95.5 rpm. Wheel 2 is a
    // rear wheel and is never steered.
    EXPECT_NEAR(car.wheels[2]->rpm(), expectedRpm, 0.05f * expectedRpm);
    EXPECT_LT(Vector3::Angle(car.body->transform()->forward(), Vector3::forward()), 2.0f)
        << "drives straight";

    car.wheels[0]->steerAngle = 20;
    car.wheels[1]->steerAngle = 20;
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 20);
    float xBefore = car.body->transform()->position().x;
    // The motor torque from the last Drive call is still set, so the car turns under power.
    test.Simulate(2);
    EXPECT_GT(car.body->transform()->position().x, xBefore + 0.5f)
        << "a positive angle turns right";
    car.wheels[0]->GetWorldPose(pose, rotation);
    // The model's axle (its x axis, which the spin leaves alone) is turned 20 degrees about
    // the wheel's up axis.
    Vector3 axle =
        Quaternion::Inverse(car.wheels[0]->transform()->rotation()) * (rotation * Vector3::right());
    EXPECT_NEAR(axle.y, 0, 1e-4f);
    // Angle has no sign, so a left turn would also give 20. The z check below settles the
    // direction: for a right turn the axle is about (0.94, 0, -0.34).
    EXPECT_NEAR(Vector3::Angle(axle, Vector3::right()), 20, 0.01f);
    EXPECT_LT(axle.z, 0) << "a right turn swings the axle's right end backwards";

    car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 0;
    car.Drive(0, 3000);
    test.Simulate(5);
    EXPECT_LT(car.speed(), 0.05f);
    for (auto* wheel : car.wheels)
        EXPECT_NEAR(wheel->rpm(), 0, 2.0f);
}

TEST(WheelCollider, WheelInTheAirSpinsUpAndReportsNoGround) {
    TestWorld test;
    auto* root = GameObject::Create("Rig");
    root->transform()->SetPosition({0, 50, 0});
    auto* body = root->AddComponent<Rigidbody>();
    // A kinematic body stays at y = 50 with no ground under it, so the wheel's height can be
    // checked closely.
    body->isKinematic = true;
    auto* wheel = GameObject::Create("Wheel", root->transform())->AddComponent<WheelCollider>();
    wheel->motorTorque = 10;
    test.Step(10);
    EXPECT_FALSE(wheel->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheel->GetGroundHit(hit));
    EXPECT_GT(wheel->rpm(), 0);
    Vector3 pose;
    Quaternion rotation;
    wheel->GetWorldPose(pose, rotation);
    EXPECT_NEAR(pose.y, 50 - wheel->suspensionDistance, 1e-4f) << "hangs fully extended";
}

/*
 * Drives the shipped drilling machines and the charging truck on flat ground and measures how they
 * move. Drive spawns one vehicle, lets it settle, holds one drive and turn input on the virtual
 * axes and returns the measured run, which the test compares with the limits in its table. The
 * runs share one world and the global axis registry, so Drive removes its vehicle and clears the
 * axes before it returns.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehicleOnScreenControl.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

struct DriveRun {
    float forward = 0;  ///< metres along the heading
    float drift = 0;    ///< metres in any direction
    float yaw = 0;      ///< degrees turned
    float topSpeed = 0; ///< km/h
    bool upright = true;
};

/// Spawns the shipped machine on flat ground, lets it settle on its brakes (a tracked one on
/// its resting sticks), then holds the given drive and turn input for `seconds`.
DriveRun Drive(TestWorld& test, const std::string& type, float drive, float turn, float seconds,
               float* maxSpeed) {
    AxisRegistry::Virtual().Clear();
    platform::Template* source =
        platform::Resources::LoadTemplate("templates/cars/" + type + ".json");
    EXPECT_NE(source, nullptr);
    // The expectation above does not end the function, so a missing template returns here with
    // zero distance, which then fails the caller's distance check too.
    if (!source) return {};
    GameObject* vehicle =
        platform::Instantiate(*source, Vector3(0, 0.05f, 0), platform::Quaternion::identity());
    auto* body = vehicle->GetComponent<platform::Rigidbody>();
    auto* physics = vehicle->GetComponent<VehiclePhysics>();
    *maxSpeed = physics->maxspeed;
    auto* button = GameObject::Create("Handbrake")->AddComponent<VehicleOnScreenControl>();
    // A machine with excavator set is not given the button; it settles only because the cleared
    // axes leave its sticks at rest.
    if (!physics->excavator) physics->handbrakeControl = button;
    button->SimulatePress();
    test.Simulate(1);
    button->SimulateRelease();
    auto& axes = AxisRegistry::Virtual();
    if (physics->excavator) {
        axes.SetAxis(physics->excavatorVerticalAxis, drive);
        axes.SetAxis(physics->excavatorHorizontalAxis, turn);
    } else {
        axes.SetAxis(physics->throttleAxisName, drive);
        axes.SetAxis(physics->steerAxisName, turn);
    }
    DriveRun run;
    // Start and heading are taken after the settling second, so the 0.05 m drop does not count as
    // travel.
    const Vector3 start = vehicle->transform()->position();
    const Vector3 heading = vehicle->transform()->forward();
    // Stopping 1 ms short absorbs the rounding summed up in t: 8 seconds give exactly 80 slices,
    // not 81.
    for (float t = 0; t < seconds - 1e-3f; t += 0.1f) {
        test.Simulate(0.1f);
        run.topSpeed = std::max(run.topSpeed, body->velocity().magnitude() * 3.6f);
        // The y part of the up vector is the cosine of the tilt, so below about 0.866 the machine
        // leans more than 30 degrees. One such sample marks the whole run.
        if (vehicle->transform()->up().y < std::cos(30 * 3.14159265f / 180)) run.upright = false;
    }
    const Vector3 moved = vehicle->transform()->position() - start;
    run.forward = Vector3::Dot(moved, heading);
    run.drift = moved.magnitude();
    Vector3 now = vehicle->transform()->forward();
    // This is the net angle between first and last heading, from 0 to 180: a turn of 270 degrees
    // reads as 90, and a full circle as about 0.
    run.yaw = std::fabs(std::atan2(Vector3::Cross(heading, now).y, Vector3::Dot(heading, now))) *
              180 / 3.14159265f;
    platform::Destroy(vehicle);
    platform::Destroy(button->gameObject());
    test.Step();
    AxisRegistry::Virtual().Clear();
    return run;
}

} // namespace

// The drilling machines and the charging truck drive on flat ground: forward under full
// stick within their speed limit and upright, and the tracked ones turn on the spot.
TEST(DrillMachinesDrive, TheyDriveWithinTheirLimitsAndTrackedOnesTurnOnTheSpot) {
    platform::AudioDevice::SetSilent(true);
    TestWorld test;
    testing_support::UseShippedContent();
    testing_support::FlatGround();
    const struct {
        const char* type;
        float metresIn8s; ///< at least this far forward in 8 s
        bool tracked;
    } machines[] = {{"PileDriver", 6, true},
                    {"DrillCar", 8, true},
                    {"BoringMachine", 4, true},
                    {"ChargeCar", 40, false}};
    for (const auto& m : machines) {
        SCOPED_TRACE(m.type);
        float maxSpeed = 0;
        DriveRun forward = Drive(test, m.type, 1, 0, 8, &maxSpeed);
        EXPECT_TRUE(forward.upright);
        EXPECT_GT(forward.forward, m.metresIn8s);
        // The margin allows brief overshoot: a limit of 20 km/h passes up to 22.5.
        EXPECT_LE(forward.topSpeed, maxSpeed * 1.1f + 0.5f) << "the speed limit holds";
        if (!m.tracked) continue;
        DriveRun spin = Drive(test, m.type, 0, 1, 6, &maxSpeed);
        EXPECT_TRUE(spin.upright);
        EXPECT_GT(spin.yaw, 20) << "turns on the spot";
        EXPECT_LT(spin.drift, 1.5f) << "without wandering off";
    }
}

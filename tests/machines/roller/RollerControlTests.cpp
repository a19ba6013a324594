/*
 * Checks that a roller's drums are animated from its wheel physics. The fixture loads the roller
 * template, sets it on flat ground and hands out its physics and drum components. The test writes
 * steering and throttle into the physics, lets time run, and compares the front frame's yaw and
 * the drums' rotation with the steer angle and rpm of the wheel colliders. The standing check
 * comes first, before any throttle is given.
 */
#include "machines/roller/RollerControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/WheelCollider.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::GameObject;
using platform::Quaternion;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

/// The shipped roller on flat ground, driven by its physics inputs.
struct Roller {
    GameObject* vehicle = nullptr;
    VehiclePhysics* physics = nullptr;
    RollerControl* drums = nullptr;

    // If the template does not load, the three pointers stay null, so a test must assert them
    // before use.
    Roller() {
        testing_support::UseShippedContent();
        platform::AxisRegistry::Virtual().Clear();
        testing_support::FlatGround();
        platform::Template* source =
            platform::Resources::LoadTemplate("templates/cars/Roller.json");
        if (!source) return;
        vehicle = platform::Instantiate(*source, {}, Quaternion::identity());
        physics = vehicle->GetComponent<VehiclePhysics>();
        drums = vehicle->GetComponent<RollerControl>();
        if (physics) physics->externalController = true;
    }
};

// Folds a 0 to 360 Euler angle into a signed one, to compare it with a steer angle that may be
// negative: 350 becomes -10, 30 stays 30.
float Yaw(const platform::Transform* t) {
    float y = t->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

} // namespace

// Standing with the wheels steered, the front frame turns with the steering and neither drum
// rolls; driving, each drum turns by its wheel's rpm × 6 degrees a second every frame.
TEST(RollerControl, DrumsFollowSteeringAndWheelSpeed) {
    TestWorld test(kFrame);
    Roller roller;
    ASSERT_NE(roller.drums, nullptr);
    ASSERT_NE(roller.physics, nullptr);
    test.Simulate(2);
    Quaternion front = roller.drums->frontRoll->localRotation();
    Quaternion rear = roller.drums->rearRoll->localRotation();
    roller.physics->steerInput = 1;
    test.Simulate(1);
    const platform::WheelCollider* wheel = roller.physics->frontLeftWheel.get();
    // The steering must be well off centre, or a front frame that never turned could pass the next
    // check.
    ASSERT_GT(std::fabs(wheel->steerAngle), 5);
    EXPECT_NEAR(Yaw(roller.drums->frontRollDevice.get()), wheel->steerAngle, 0.05f);
    EXPECT_LT(Quaternion::Angle(front, roller.drums->frontRoll->localRotation()), 2.0f)
        << "at rest the drums hardly roll";
    EXPECT_LT(Quaternion::Angle(rear, roller.drums->rearRoll->localRotation()), 2.0f);

    roller.physics->steerInput = 0;
    roller.physics->throttleInput = 1;
    test.Simulate(2);
    for (auto* drum : {roller.drums->frontRoll.get(), roller.drums->rearRoll.get()}) {
        const platform::WheelCollider* side = drum == roller.drums->frontRoll.get()
                                                  ? roller.physics->frontLeftWheel.get()
                                                  : roller.physics->rearLeftWheel.get();
        Quaternion before = drum->localRotation();
        test.Step();
        // At 60 rpm, for example, 60 × 6 × 0.02 s gives 7.2 degrees for the frame.
        float expected = side->rpm() * RollerControl::kDegreesPerRpmSecond * kFrame;
        // Without this a roller standing still would pass, 0 matching 0.
        ASSERT_GT(std::fabs(expected), 0.5f) << "the roller drives";
        // Quaternion::Angle has no sign, so this checks how far a drum turns, not which way.
        EXPECT_NEAR(Quaternion::Angle(before, drum->localRotation()), std::fabs(expected), 0.05f);
    }
}

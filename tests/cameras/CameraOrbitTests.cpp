#include "cameras/CameraOrbit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::AxisRegistry;
using platform::Input;
using platform::Vector2;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A camera orbiting a vehicle at (10, 0, 20); input and pad axes are clean before and after.
struct OrbitFixture {
    TestWorld test;
    platform::Transform* vehicle = nullptr;
    CameraOrbit* orbit = nullptr;

    explicit OrbitFixture(Vector3 vehicleEuler = {0, 30, 0}) {
        Input::Reset();
        AxisRegistry::Joystick().Clear();
        Input::Install(test.world());
        vehicle = platform::GameObject::Create("Excavator")->transform();
        vehicle->SetPosition({10, 0, 20});
        vehicle->SetEulerAngles(vehicleEuler);
        orbit = test.Make<CameraOrbit>("Main Camera");
        orbit->target = vehicle;
        orbit->Init(vehicle);
    }
    ~OrbitFixture() {
        Input::Reset();
        AxisRegistry::Joystick().Clear();
    }
    static void Pad(float horizontal, float vertical) {
        AxisRegistry::Joystick().SetAxis("HorizontalTouch", horizontal);
        AxisRegistry::Joystick().SetAxis("VerticalTouch", vertical);
    }
};

} // namespace

TEST(CameraOrbit, InitTakesTheVehiclesAnglesAndPlacesTheCameraOnTheSphere) {
    OrbitFixture f;
    EXPECT_NEAR(f.orbit->x, 30, 1e-3f);
    EXPECT_NEAR(f.orbit->y, 0, 1e-3f);
    ASSERT_TRUE(f.orbit->startPosition);
    EXPECT_EQ(f.orbit->startPosition->gameObject()->GetName(), "CamStartPosition");
    EXPECT_EQ(f.orbit->startPosition->parent(), f.vehicle);
    f.test.Step();
    // Behind the vehicle along its heading, 10 units away, lifted by 2.
    Vector3 expected = Vector3(10, 2, 20) - f.vehicle->forward() * 10;
    EXPECT_LT((f.orbit->transform()->position() - expected).magnitude(), 1e-3f);
}

TEST(CameraOrbit, WithoutATargetTheCameraStaysPut) {
    OrbitFixture f;
    f.orbit->target = nullptr;
    f.orbit->transform()->SetPosition({1, 2, 3});
    OrbitFixture::Pad(1, 1);
    Input::InjectMouseButton(0, true, {50, 50});
    f.test.Step(3);
    EXPECT_EQ(f.orbit->transform()->position(), Vector3(1, 2, 3));
}

TEST(CameraOrbit, FirstPressedFrameOnlyArmsTheDrag) {
    OrbitFixture f;
    f.test.Step();
    OrbitFixture::Pad(1, 1);
    Input::InjectMouseButton(0, true, {50, 50});
    f.test.Step();
    EXPECT_NEAR(f.orbit->x, 30, 1e-3f);
    EXPECT_NEAR(f.orbit->y, 0, 1e-3f);
    // Then 250 × 0.02 = 5 degrees of yaw a frame, and pitch -2.4 a frame down to -5.
    f.test.Step();
    EXPECT_NEAR(f.orbit->x, 35, 1e-3f);
    EXPECT_NEAR(f.orbit->y, -2.4f, 1e-3f);
    f.test.Step(2);
    EXPECT_NEAR(f.orbit->x, 45, 1e-3f);
    EXPECT_NEAR(f.orbit->y, -5, 1e-3f);
    // A pause while the button stays down is part of the same drag: nothing is swallowed.
    OrbitFixture::Pad(0, 0);
    f.test.Step();
    OrbitFixture::Pad(1, 0);
    f.test.Step();
    EXPECT_NEAR(f.orbit->x, 50, 1e-3f);
    // Letting go with the pad at rest re-arms the first tap for the next press.
    OrbitFixture::Pad(0, 0);
    Input::InjectMouseButton(0, false, {50, 50});
    f.test.Step();
    OrbitFixture::Pad(1, 0);
    Input::InjectMouseButton(0, true, {50, 50});
    f.test.Step();
    EXPECT_NEAR(f.orbit->x, 50, 1e-3f);
}

TEST(CameraOrbit, PinchZoomsByHalfTheChangeOfSpacingWithinTheLimits) {
    OrbitFixture f;
    // The fingers move on the pad, so it is not resting.
    OrbitFixture::Pad(0.3f, 0);
    Input::InjectPointerDown(1, {100, 100});
    Input::InjectPointerDown(2, {200, 100});
    f.test.Step(); // arms
    Input::InjectPointerMove(1, {120, 100});
    Input::InjectPointerMove(2, {180, 100});
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, 30, 1e-3f); // 40 px closer: 20 units out
    float yaw = f.orbit->x;
    Input::InjectPointerMove(1, {100, 100});
    Input::InjectPointerMove(2, {300, 100});
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, 10, 1e-3f); // spreading zooms in, never below minDist
    Input::InjectPointerMove(1, {140, 100});
    Input::InjectPointerMove(2, {160, 100});
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, 50, 1e-3f); // 180 px closer, capped at maxDist
    EXPECT_NEAR(f.orbit->x, yaw, 1e-3f);       // a pinch never turns the view

    // A third finger: neither turning nor zooming.
    Input::InjectPointerDown(3, {500, 500});
    f.test.Step();
    Input::InjectPointerMove(1, {100, 100});
    Input::InjectPointerMove(2, {300, 100});
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, 50, 1e-3f);
    EXPECT_NEAR(f.orbit->x, yaw, 1e-3f);
}

TEST(CameraOrbit, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    for (Case c : {Case{-370, -5}, Case{-10, -5}, Case{40, 40}, Case{358, 80}, Case{370, 10},
                   Case{-725, -5}})
        EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(c.angle, -5, 80), c.expected) << c.angle;
}

TEST(CameraOrbit, RestingPadSchedulesTheReturnOnceAndUseRearmsIt) {
    OrbitFixture f;
    f.test.Step();
    OrbitFixture::Pad(1, 0);
    Input::InjectMouseButton(0, true, {50, 50});
    f.test.Step(10); // drags the view 45 degrees off
    EXPECT_FALSE(f.orbit->isSetPositionNow);
    EXPECT_TRUE(f.orbit->isCanSetPosition);
    OrbitFixture::Pad(0, 0);
    Input::InjectMouseButton(0, false, {50, 50});
    f.test.Simulate(4.9f);
    EXPECT_FALSE(f.orbit->isSetPositionNow);
    EXPECT_FALSE(f.orbit->isCanSetPosition);
    float yawBeforeReturn = f.orbit->x;
    EXPECT_NEAR(yawBeforeReturn, 75, 1e-3f);
    f.test.Simulate(0.2f);
    EXPECT_TRUE(f.orbit->isSetPositionNow);

    // Using the pad again stops the return, and the 5 seconds count from the last use.
    Input::InjectMouseButton(0, true, {50, 50});
    OrbitFixture::Pad(0.5f, 0);
    f.test.Step(2);
    EXPECT_FALSE(f.orbit->isSetPositionNow);
    OrbitFixture::Pad(0, 0);
    Input::InjectMouseButton(0, false, {50, 50});
    f.test.Simulate(3);
    EXPECT_FALSE(f.orbit->isSetPositionNow);
    f.test.Simulate(2.2f);
    EXPECT_TRUE(f.orbit->isSetPositionNow);
}

TEST(CameraOrbit, ReturnEasesBackBehindTheVehicleAndTurnsWithIt) {
    OrbitFixture f;
    f.test.Step();
    OrbitFixture::Pad(1, -1);
    Input::InjectMouseButton(0, true, {50, 50});
    f.test.Step(10);
    OrbitFixture::Pad(0, 0);
    Input::InjectMouseButton(0, false, {50, 50});
    // The vehicle turns while the player rests: the start view turns with it.
    f.vehicle->SetEulerAngles({0, 60, 0});
    f.test.Simulate(15);
    EXPECT_NEAR(f.orbit->x, 60, 1.0f);
    EXPECT_NEAR(f.orbit->y, 0, 1.0f);
}

// A vehicle standing nose-up reads as pitch 358; the view keeps that small pitch on the first
// drag instead of snapping to the top limit.
TEST(CameraOrbit, NoseUpSpawnKeepsASmallPitchOnTheFirstDrag) {
    OrbitFixture f({-2, 0, 0});
    f.test.Step();
    OrbitFixture::Pad(0.5f, 0);
    Input::InjectMouseButton(0, true, {50, 50});
    f.test.Step(2);
    EXPECT_NEAR(f.orbit->y, -2, 0.1f);
}

/*
 * Drives camera pivots frame by frame through their three kinds of motion: a circle round the
 * start point, a fixed placement held for some seconds, and an authored key flight.
 * StartAnimation() picks the motion, stepping the world advances it, and IsPlaying() turns false
 * when it ends. The finish callback is set after the start and counted, so the tests can tell one
 * report from none or several. Expected frame counts and positions follow from the fixed frame
 * time given to TestWorld.
 */
#include "cameras/CameraAnimation.h"
#include "cameras/CameraHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::Vector3;
using testing_support::ExpectNear;
using testing_support::TestWorld;

namespace {

/// A pivot at (5, 0, -3) whose finish reports are counted.
struct Pivot {
    // The frame time of 0.02 s underlies the frame counts and angles expected below.
    TestWorld test{0.02f};
    CameraHelper* helper = nullptr;
    int finishes = 0;

    Pivot() {
        helper = test.Make<CameraHelper>("Pivot");
        helper->transform()->SetPosition({5, 0, -3});
    }
    void Start() {
        helper->StartAnimation();
        // The callback captures this, so a Pivot has to stay where it was constructed.
        helper->SetFinishAnimationFunc([this] { ++finishes; });
    }
    /// Frames until the motion ends (or the limit).
    int FramesToEnd(int limit = 2000) {
        // The limit keeps a motion that does not end from hanging the test. The caller then gets
        // the limit itself back, 2000 frames or 40 s by default.
        int frames = 0;
        while (helper->IsPlaying() && frames < limit) {
            test.Step();
            ++frames;
        }
        return frames;
    }
    Vector3 Position() const { return helper->transform()->position(); }
};

} // namespace

TEST(CameraHelper, CircleLooksAtItsCentreAndEndsOnTheFirstFrameBeyondItsLoops) {
    Pivot p;
    p.Start();
    EXPECT_TRUE(p.helper->IsPlaying());
    EXPECT_TRUE(p.helper->isSimpleAnimation);
    p.test.Step();
    // One frame of 0.02 s at 1 radian per second. The circle has radius 10 and height 10, so the
    // camera stands at about (5.2, 10, 7.0) after this step.
    const float a = 0.02f;
    ExpectNear(p.Position(), {5 + std::sin(a) * 10, 10, -3 + std::cos(a) * 10});
    // The camera looks at the pivot's starting point, not at a point on its own level, so the view
    // also tilts down.
    Vector3 toCentre = (Vector3{5, 0, -3} - p.Position()).normalized();
    ExpectNear(p.helper->transform()->forward(), toCentre);

    float previous = p.helper->simpleAnimationAngle;
    // The bound is 2 pi as a float. The motion may still be playing at or below it and ends on the
    // first frame above it: 314 frames give 6.28, the 315th gives 6.30.
    while (p.helper->IsPlaying()) {
        ASSERT_LE(p.helper->simpleAnimationAngle, 6.2831855f);
        previous = p.helper->simpleAnimationAngle;
        p.test.Step();
    }
    EXPECT_LE(previous, 6.2831855f);
    EXPECT_GT(p.helper->simpleAnimationAngle, 6.2831855f);
    EXPECT_NEAR(p.helper->simpleAnimationAngle, 6.3f, 0.021f) << "a little more than 2 pi s";
    EXPECT_EQ(p.finishes, 1);
    Vector3 last = p.Position();
    // Extra frames after the end must neither move the camera nor report again.
    p.test.Step(10);
    EXPECT_EQ(p.finishes, 1);
    ExpectNear(p.Position(), last);

    // A circle can be played again, from the pivot's position now.
    p.Start();
    // Restarting resets the angle and takes the camera's present position as the new centre, so a
    // second circle is not played round (5, 0, -3).
    EXPECT_EQ(p.helper->simpleAnimationAngle, 0);
    ExpectNear(p.helper->centerPoint, last);
    EXPECT_GT(p.FramesToEnd(), 300);
    EXPECT_EQ(p.finishes, 2);
}

TEST(CameraHelper, CircleLengthFollowsLoopsAndSpeed) {
    // Frames needed are loops × 2 pi / (speed × 0.02), rounded up to the first frame beyond. Two
    // loops at speed 1 give 628.3, so 629; one loop at speed 2 gives 157.1, so 158. Zero loops end
    // on the first frame. The lower bounds leave a frame for rounding in the summed angle.
    struct Case {
        int loops;
        float speed;
        int minFrames, maxFrames;
    } cases[] = {{0, 1, 1, 1}, {2, 1, 628, 629}, {1, 2, 157, 158}};
    for (const Case& c : cases) {
        Pivot p;
        p.helper->loopsCount = c.loops;
        p.helper->speedRadPerSec = c.speed;
        p.Start();
        int frames = p.FramesToEnd();
        EXPECT_GE(frames, c.minFrames) << c.loops << " loops at " << c.speed;
        EXPECT_LE(frames, c.maxFrames) << c.loops << " loops at " << c.speed;
        EXPECT_EQ(p.finishes, 1);
    }
}

TEST(CameraHelper, StaticPivotStaysForItsSecondsAndReportsOnce) {
    Pivot p;
    p.helper->isStaticCamera = true;
    p.Start();
    p.test.Step();
    // The fixed placement is the pivot's start plus (10, 10, 10).
    ExpectNear(p.Position(), {15, 10, 7});
    // With the step above this makes about 6.92 s, and the later 0.2 s brings it to about 7.12 s,
    // so the hold has to end between the two.
    p.test.Simulate(6.9f);
    EXPECT_TRUE(p.helper->IsPlaying());
    EXPECT_EQ(p.finishes, 0);
    ExpectNear(p.Position(), {15, 10, 7});
    p.test.Simulate(0.2f);
    EXPECT_FALSE(p.helper->IsPlaying());
    EXPECT_EQ(p.finishes, 1);
    p.test.Simulate(10);
    EXPECT_EQ(p.finishes, 1);
    // The placement happens once in the pivot's life: a second start does not place it again.
    p.Start();
    p.test.Simulate(10);
    ExpectNear(p.Position(), {15, 10, 7});
    // The second start brings no second report either, so the count stays at 1.
    EXPECT_EQ(p.finishes, 1);
}

TEST(CameraHelper, ClearedCallbackIsNotCalled) {
    Pivot p;
    // Zero loops end the circle on its first frame, which is when the callback would have fired.
    p.helper->loopsCount = 0;
    p.Start();
    // Has to follow Start(), which sets the callback.
    p.helper->ClearFinishAnimationFunc();
    p.test.Step();
    EXPECT_FALSE(p.helper->IsPlaying());
    EXPECT_EQ(p.finishes, 0);
}

TEST(CameraAnimation, AuthoredFlightFromSceneDataPlaysItsKeysAndReportsItsEnd) {
    // At 0.1 s a frame, the one-second flight takes ten steps.
    TestWorld test(0.1f);
    test.WriteContent("templates/flight.json", R"({ "name": "Flight",
        "transform": { "position": [100, 0, 0] },
        "components": [
          { "type": "CameraHelper" },
          { "type": "CameraAnimation", "keys": [
            { "time": 1, "localPosition": [10, 0, 0], "localRotation": [0, 90, 0] },
            { "time": 0, "localPosition": [0, 5, 0], "localRotation": [0, 0, 0] } ] } ] })");
    platform::Template* source = platform::Resources::LoadTemplate("templates/flight.json");
    ASSERT_NE(source, nullptr);
    platform::GameObject* flight = platform::Instantiate(*source);
    ASSERT_NE(flight, nullptr);
    auto* helper = flight->GetComponent<CameraHelper>();
    auto* animation = flight->GetComponent<CameraAnimation>();
    ASSERT_TRUE(helper && animation);
    test.Step(3);
    EXPECT_FALSE(animation->isPlaying) << "waits for its trigger";
    ExpectNear(flight->transform()->localPosition(), {100, 0, 0});

    int finishes = 0;
    helper->StartAnimation();
    helper->SetFinishAnimationFunc([&] { ++finishes; });
    EXPECT_TRUE(helper->IsPlaying());
    // With a CameraAnimation on the same object, the helper plays the authored keys instead of the
    // circle.
    EXPECT_FALSE(helper->isSimpleAnimation);
    // Keys are played in order of time, whatever their order in the data.
    ExpectNear(flight->transform()->localPosition(), {0, 5, 0});
    // Five steps reach 0.5 s, midway between the keys: x from 0 to 10 gives 5, y from 5 to 0 gives
    // 2.5, and yaw from 0 to 90 gives 45.
    test.Step(5);
    ExpectNear(flight->transform()->localPosition(), {5, 2.5f, 0}, 1e-3f);
    EXPECT_NEAR(flight->transform()->localEulerAngles().y, 45, 0.05);
    EXPECT_TRUE(helper->IsPlaying());
    test.Step(5);
    EXPECT_FALSE(helper->IsPlaying());
    EXPECT_EQ(finishes, 1);
    ExpectNear(flight->transform()->localPosition(), {10, 0, 0}, 1e-3f);
    // The flight holds its last key after the end and does not report twice.
    test.Step(5);
    EXPECT_EQ(finishes, 1);
    ExpectNear(flight->transform()->localPosition(), {10, 0, 0}, 1e-3f);

    // A trigger name the animation does not know must not restart it.
    animation->SetTrigger("SomethingElse");
    EXPECT_FALSE(animation->isPlaying);
}

TEST(CameraAnimation, FlightWithoutKeysEndsOnTheNextFrame) {
    TestWorld test;
    auto* helper = test.Make<CameraHelper>("Pivot");
    // Having the component is enough to choose the flight, even without keys. A circle would still
    // be playing after the single step below.
    helper->gameObject()->AddComponent<CameraAnimation>();
    int finishes = 0;
    helper->StartAnimation();
    // Setting the callback after the start is early enough, because even an empty flight reports
    // its end during the next frame.
    helper->SetFinishAnimationFunc([&] { ++finishes; });
    test.Step();
    EXPECT_FALSE(helper->IsPlaying());
    EXPECT_EQ(finishes, 1);
}

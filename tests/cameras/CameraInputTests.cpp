#include "cameras/CameraInput.h"
#include "cameras/CameraOrbit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/OnScreenJoystick.h"
#include "profile/DataFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace Construction;
using platform::AxisRegistry;
using platform::Input;
using platform::PlayerPrefs;
using platform::Vector2;
using testing_support::TestWorld;

namespace {

/// The orbit view round a vehicle at the origin, with no UI: every pointer is off the UI.
/// Input and pad axes are clean before and after; preferences live in a data folder of its own.
struct ViewFixture {
    testing_support::DataFolder data;
    TestWorld test;
    CameraOrbit* orbit = nullptr;

    ViewFixture() {
        Clean();
        Input::Install(test.world());
        auto* vehicle = platform::GameObject::Create("Truck")->transform();
        orbit = test.Make<CameraOrbit>("Main Camera");
        orbit->target = vehicle;
        orbit->Init(vehicle);
        orbit->distance = 20;
        test.Step();
    }
    ~ViewFixture() { Clean(); }
    static void Clean() {
        Input::Reset();
        AxisRegistry::Joystick().Clear();
    }
    /// A mouse drag with one button: pressed, then moved by `step` pixels in each frame.
    void MouseDrag(int button, Vector2 step, int frames) {
        Vector2 at(500, 500);
        Input::InjectMouseMove(at);
        test.Step();
        Input::InjectMouseButton(button, true, at);
        test.Step();
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            Input::InjectMouseMove(at);
            test.Step();
        }
        Input::InjectMouseButton(button, false, at);
        test.Step();
    }
};

} // namespace

// 20 pixels of a 1080-line screen in one frame is a full pad axis: 5 degrees of yaw, 2.4 of
// pitch. Either button drags; a slow drag (1 pixel a frame) turns as far per pixel as a fast
// one, with no frame of it swallowed as a new first tap.
TEST(CameraInput, MouseDragWithEitherButtonTurnsTheOrbitView) {
    struct Case {
        int button;
        Vector2 step;
        int frames;
        float yaw, pitch;
    };
    for (Case c : {Case{0, {20, 0}, 3, 15, 0}, Case{1, {10, 0}, 2, 5, 0},
                   Case{0, {1, 0}, 40, 10, 0}, Case{1, {0, -10}, 4, 0, 4.8f}}) {
        ViewFixture f;
        float yaw = f.orbit->x, pitch = f.orbit->y;
        f.MouseDrag(c.button, c.step, c.frames);
        EXPECT_NEAR(f.orbit->x - yaw, c.yaw, 1e-3f) << "button " << c.button;
        EXPECT_NEAR(f.orbit->y - pitch, c.pitch, 1e-3f) << "button " << c.button;
        // Released: the axes are back at rest and the next press only arms the drag.
        EXPECT_EQ(AxisRegistry::Joystick().GetAxis(CameraInput::HorizontalAxis), 0.0f);
        EXPECT_TRUE(f.orbit->isFirstTap);
    }
}

TEST(CameraInput, SensitivityAndInversionComeFromThePreferences) {
    struct Case {
        float sensitivity;
        int invertX, invertY;
        float yaw, pitch;
    };
    // 10 px right and 10 px down per frame for 2 frames: 5 degrees of yaw, -2.4 of pitch.
    for (Case c : {Case{1, 0, 0, 5, 2.4f}, Case{2, 0, 0, 10, 4.8f}, Case{1, 1, 0, -5, 2.4f},
                   Case{0.5f, 0, 1, 2.5f, -1.2f}}) {
        ViewFixture f;
        f.orbit->y = 20;
        f.orbit->SaveStartPosition(); // nothing eases the pitch away before the drag
        PlayerPrefs::SetFloat(CameraInput::SensitivityKey, c.sensitivity);
        PlayerPrefs::SetInt(CameraInput::InvertXKey, c.invertX);
        PlayerPrefs::SetInt(CameraInput::InvertYKey, c.invertY);
        float yaw = f.orbit->x;
        f.MouseDrag(0, {10, -10}, 2);
        EXPECT_NEAR(f.orbit->x - yaw, c.yaw, 1e-3f) << c.sensitivity << c.invertX << c.invertY;
        EXPECT_NEAR(f.orbit->y - 20, c.pitch, 1e-3f) << c.sensitivity << c.invertX << c.invertY;
    }
}

// The preferences file can be edited by hand: a sensitivity beyond any setting turns and zooms
// as the largest one does, and the view stays a real place.
TEST(CameraInput, SensitivityFromTheFileIsHeldAtTheLargestSetting) {
    auto turnAndZoom = [](float sensitivity) {
        ViewFixture f;
        PlayerPrefs::SetFloat(CameraInput::SensitivityKey, sensitivity);
        PlayerPrefs::SetFloat(CameraInput::ZoomSensitivityKey, sensitivity);
        float yaw = f.orbit->x;
        f.MouseDrag(0, {2, 0}, 2);
        Input::InjectMouseWheel({0, -1});
        f.test.Step();
        return std::pair(f.orbit->x - yaw, f.orbit->distance);
    };
    const auto largest = turnAndZoom(10); // the largest setting
    for (float sensitivity : {3.4e38f, 1e30f}) {
        const auto [turn, distance] = turnAndZoom(sensitivity);
        EXPECT_TRUE(std::isfinite(turn) && std::isfinite(distance)) << sensitivity;
        EXPECT_NEAR(turn, largest.first, 1e-3f) << sensitivity;
        EXPECT_NEAR(distance, largest.second, 1e-3f) << sensitivity;
    }
    EXPECT_NEAR(largest.first, 10, 1e-3f); // 4 px of a full 20 px axis (5 degrees), ten times
}

// A press that lands on the UI (a stick, a button) is no view drag, and the wheel over the UI
// does not zoom.
TEST(CameraInput, PointersOnTheUiLeaveTheViewAlone) {
    ViewFixture f;
    // Stands in for the UI's hit test, which marks the pointers it takes every frame.
    auto* ui = f.test.Make<testing_support::Recorder>("Ui");
    ui->onUpdate = [](testing_support::Recorder&) { Input::SetPointerOverUi(0, true); };
    float yaw = f.orbit->x;
    f.MouseDrag(0, {20, 0}, 3);
    f.MouseDrag(1, {20, 0}, 3);
    Input::InjectMouseWheel({0, 3});
    f.test.Step();
    EXPECT_NEAR(f.orbit->x, yaw, 1e-3f);
    EXPECT_NEAR(f.orbit->distance, 20, 1e-3f);
}

TEST(CameraInput, WheelZoomsWithinTheOrbitLimits) {
    ViewFixture f;
    Input::InjectMouseWheel({0, 1}); // away from the player: closer
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, 18, 1e-3f);
    PlayerPrefs::SetFloat(CameraInput::ZoomSensitivityKey, 3);
    Input::InjectMouseWheel({0, -2});
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, 30, 1e-3f);
    Input::InjectMouseWheel({0, 20});
    f.test.Step();
    EXPECT_NEAR(f.orbit->distance, f.orbit->minDist, 1e-3f);
}

// One finger off the controls drags the view even while another holds the drive stick;
// the finger on the stick is not half of a pinch.
TEST(CameraInput, FingerDragBesideAHeldControlTurnsAndDoesNotPinch) {
    ViewFixture f;
    Input::InjectPointerDown(1, {200, 200});
    f.test.Step();
    Input::SetPointerOverUi(1, true); // the UI took it: the drive stick
    Input::InjectPointerDown(2, {1200, 500});
    f.test.Step();
    float yaw = f.orbit->x;
    for (int i = 1; i <= 2; ++i) {
        Input::InjectPointerMove(2, {1200.0f + 20 * i, 500});
        Input::InjectPointerMove(1, {200.0f + 30 * i, 200});
        f.test.Step();
    }
    EXPECT_NEAR(f.orbit->x - yaw, 10, 1e-3f);
    EXPECT_NEAR(f.orbit->distance, 20, 1e-3f);
}

// Driving, the right stick turns the view at 120 degrees a second at full deflection; while
// an on-screen stick takes the right stick (work mode), the d-pad turns it instead. A held
// stick keeps the pad in use: the view does not ease back under it.
TEST(CameraInput, GamepadTurnsWithTheRightStickWhileDrivingAndTheDpadWhileWorking) {
    ViewFixture f;
    float yaw = f.orbit->x;
    Input::InjectGamepadAxis("rightx", 1);
    f.test.Simulate(7); // 0.02 s frames; the first only arms
    EXPECT_NEAR(f.orbit->x - yaw, 120 * (7 - 0.02f), 2.5f);
    EXPECT_FALSE(f.orbit->isSetPositionNow);
    Input::InjectGamepadAxis("rightx", 0);
    f.test.Step();

    auto* tool = f.test.Make<platform::OnScreenJoystick>("BucketStick");
    tool->inputSlot = platform::JoystickSlot::Right;
    yaw = f.orbit->x;
    Input::InjectGamepadAxis("rightx", 1);
    f.test.Step(10);
    EXPECT_NEAR(f.orbit->x, yaw, 1e-3f) << "the right stick works the tool";
    Input::InjectGamepadAxis("rightx", 0);
    Input::InjectGamepadButton("dpleft", true);
    f.test.Step(11);
    EXPECT_NEAR(f.orbit->x - yaw, -24, 1e-3f);
}

#include "UiFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

OnScreenJoystick* MakeStick(UiFixture& ui, Canvas* canvas, Vector2 centre, const char* x,
                            const char* y) {
    auto* object = ui.MakeRect("Stick", canvas, centre, {200, 200});
    object->AddComponent<Image>();
    auto* knob = ui.MakeRect("Knob", object->transform(), {100, 100}, {60, 60});
    knob->GetComponent<RectTransform>()->anchorMin =
        knob->GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
    knob->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    auto* stick = object->AddComponent<OnScreenJoystick>();
    stick->horizontalAxisName = x;
    stick->verticalAxisName = y;
    stick->movementRange = 100;
    stick->knob = knob->GetComponent<RectTransform>();
    return stick;
}

} // namespace

// The axes follow the finger within the movement range and return to 0 on release, so a
// machine never keeps moving after the finger is lifted.
TEST(OnScreenJoystick, AxesFollowTheFingerAndReturnToZeroOnRelease) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    OnScreenJoystick* stick = MakeStick(ui, canvas, {300, 300}, "ExcavatorHorizontal", "Boom");
    const AxisRegistry& axes = AxisRegistry::Joystick();

    ui.Down({300, 300});
    ui.Move({350, 300});
    EXPECT_FLOAT_EQ(axes.GetAxis("ExcavatorHorizontal"), 0.5f);
    EXPECT_FLOAT_EQ(axes.GetAxis("Boom"), 0.0f);
    ui.Move({300, 500}); // far beyond the range: full deflection, not more
    EXPECT_FLOAT_EQ(axes.GetAxis("Boom"), 1.0f);
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.y, 100.0f);
    ui.Move({1500, 900}); // dragged off the stick: it keeps the finger
    EXPECT_NEAR(axes.GetAxis("ExcavatorHorizontal"), 0.894f, 1e-3f); // along (1200, 600)
    ui.Up({1500, 900});
    EXPECT_FLOAT_EQ(axes.GetAxis("ExcavatorHorizontal"), 0.0f);
    EXPECT_FLOAT_EQ(axes.GetAxis("Boom"), 0.0f);
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 0.0f);
}

TEST(OnScreenJoystick, SwitchedOffUnderTheFingerGoesBackToZero) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    OnScreenJoystick* stick = MakeStick(ui, canvas, {300, 300}, "H", "V");
    ui.Down({300, 300});
    ui.Move({300, 250});
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("V"), -0.5f);
    canvas->gameObject()->SetActive(false); // the panel's screen is hidden mid-drag
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("V"), 0.0f);
    ui.Up({300, 250});
    EXPECT_FALSE(stick->isDragged());
}

// Two fingers drive two sticks at once, each keeping its own finger.
TEST(OnScreenJoystick, TwoFingersTwoSticks) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    MakeStick(ui, canvas, {300, 300}, "LeftX", "LeftY");
    MakeStick(ui, canvas, {1600, 300}, "RightX", "RightY");
    Input::InjectPointerDown(1, {300, 300});
    Input::InjectPointerDown(2, {1600, 300});
    ui.test.Step();
    Input::InjectPointerMove(1, {250, 300});
    Input::InjectPointerMove(2, {1600, 400});
    ui.test.Step();
    const AxisRegistry& axes = AxisRegistry::Joystick();
    EXPECT_FLOAT_EQ(axes.GetAxis("LeftX"), -0.5f);
    EXPECT_FLOAT_EQ(axes.GetAxis("RightY"), 1.0f);
    ui.Up({1600, 400}, 2);
    EXPECT_FLOAT_EQ(axes.GetAxis("RightY"), 0.0f);
    EXPECT_FLOAT_EQ(axes.GetAxis("LeftX"), -0.5f) << "the other finger still holds its stick";
}

TEST(OnScreenJoystick, KeyboardStickMovesItAndReleaseReturnsToZero) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    OnScreenJoystick* stick = MakeStick(ui, canvas, {300, 300}, "H", "V");
    stick->inputSlot = JoystickSlot::Left;
    ui.Key("D", true);
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("H"), 1.0f);
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 100.0f) << "the on-screen knob moves too";
    ui.Key("W", true);
    EXPECT_NEAR(stick->axes().magnitude(), 1.0f, 1e-5f) << "a diagonal is not longer than full";
    ui.Key("D", false);
    ui.Key("W", false);
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("H"), 0.0f);
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("V"), 0.0f);
}

// The camera's touch pad reads the finger's movement per frame, not its distance from the
// centre: a finger that stops turns nothing.
TEST(OnScreenJoystick, TouchPadReadsMovementPerFrame) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    OnScreenJoystick* pad = MakeStick(ui, canvas, {960, 540}, "HorizontalTouch", "VerticalTouch");
    pad->mode = OnScreenJoystick::Mode::TouchPad;
    const AxisRegistry& axes = AxisRegistry::Joystick();
    ui.Down({900, 540});
    EXPECT_FLOAT_EQ(axes.GetAxis("HorizontalTouch"), 0.0f);
    ui.Move({925, 520});
    EXPECT_FLOAT_EQ(axes.GetAxis("HorizontalTouch"), 0.25f);
    EXPECT_FLOAT_EQ(axes.GetAxis("VerticalTouch"), -0.2f);
    ui.test.Step();
    EXPECT_FLOAT_EQ(axes.GetAxis("HorizontalTouch"), 0.0f);
    ui.Move({1125, 520});
    EXPECT_FLOAT_EQ(axes.GetAxis("HorizontalTouch"), 1.0f);
    ui.Up({1125, 520});
    EXPECT_FLOAT_EQ(axes.GetAxis("HorizontalTouch"), 0.0f);
}

// Input reset under a held stick (a scene reset, a lost device): the stick lets go.
TEST(OnScreenJoystick, APointerThatVanishesReleasesTheStick) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    OnScreenJoystick* stick = MakeStick(ui, canvas, {300, 300}, "H", "V");
    ui.Down({300, 300});
    ui.Move({350, 300});
    Input::Reset();
    ui.test.Step();
    EXPECT_FALSE(stick->isDragged());
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("H"), 0.0f);
    ui.Down({300, 300}); // the same finger id presses again
    ui.Move({250, 300});
    EXPECT_FLOAT_EQ(AxisRegistry::Joystick().GetAxis("H"), -0.5f);
}

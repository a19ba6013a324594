/*
 * Feeds events to the static Input and checks what the game reads back frame by frame: injected
 * events become readable at the next world step, so the tests inject, step, then look. Further
 * tests cover clamping and overrides in the axis registry, and the key bindings, from parsing and
 * reloading their file to reading them against the input state. Input, the current bindings and
 * the data folder outlive a single test, so tests that change them put them back.
 */
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

struct InputWorld {
    InputWorld() {
        Input::Reset();
        Input::Install(test.world());
    }
    // This body runs before the member world is destroyed, so Input is reset while the world it
    // was installed in still exists.
    ~InputWorld() { Input::Reset(); }
    testing_support::TestWorld test;
};

} // namespace

// A finger's phases over its life, with the delta of each frame.
TEST(Input, TouchPhasesAndDeltas) {
    InputWorld w;
    Input::InjectPointerDown(1, {100, 100});
    w.test.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    w.test.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectPointerMove(1, {110, 95});
    Input::InjectPointerMove(1, {130, 90}); // two moves in one frame add up
    w.test.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta spans the whole frame, from the position at the last step to the final move: 130 -
    // 100 = 30 and 90 - 100 = -10. The stop at (110, 95) does not show.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, -10);
    Input::InjectPointerUp(1, {130, 90});
    w.test.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame, so that the game can see the release, and is
    // dropped by the next step.
    w.test.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "a bad index gives a default touch";
}

// A tap shorter than a frame is seen as a press and, one frame later, a release; the mouse is
// pointer 0 and never a touch.
TEST(Input, QuickTapsAreNotLostAndTheMouseIsNoTouch) {
    InputWorld w;
    Input::InjectMouseButton(0, true, {50, 50});
    Input::InjectMouseButton(0, false, {50, 50});
    // Both events are waiting before this step, yet only the press is applied; the release is held
    // over to the next step, and the pointer disappears in the one after.
    w.test.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].fingerId, 0);
    w.test.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::pointers()[0].phase, TouchPhase::Ended);
    w.test.Step();
    EXPECT_TRUE(Input::pointers().empty());
}

TEST(Input, KeysHaveOneDownAndOneUpFrame) {
    InputWorld w;
    Input::InjectKey("Space", true);
    // A second press without a release between them must not give the key another down frame: the
    // next step reports it as held only.
    Input::InjectKey("Space", true); // key repeat
    w.test.Step();
    EXPECT_TRUE(Input::GetKeyDown("space")) << "names are case-insensitive";
    w.test.Step();
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetKey("Space"));
    Input::InjectReleaseAll(); // the window lost the focus
    w.test.Step();
    // Releasing everything takes the normal path, so a held key still gets its up frame rather
    // than just going quiet.
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey("Space"));
}

TEST(AxisRegistry, UnknownNamesReadZeroAndValuesAreClamped) {
    AxisRegistry registry;
    EXPECT_EQ(registry.GetAxis("Nothing"), 0.0f);
    registry.SetAxis("Boom", 3);
    EXPECT_EQ(registry.GetAxis("Boom"), 1.0f);
    // NaN compares false with both bounds, so a clamp made of plain comparisons would let it
    // through; the registry has to turn it into 0.
    registry.SetAxis("Boom", std::nanf(""));
    EXPECT_EQ(registry.GetAxis("Boom"), 0.0f);
    registry.SetOverride("Boom", -0.5f);
    // A value set under an override is stored, not lost: 0.25 stays hidden behind -0.5 and shows
    // once the override is cleared.
    registry.SetAxis("Boom", 0.25f);
    EXPECT_EQ(registry.GetAxis("Boom"), -0.5f) << "an override wins until cleared";
    registry.ClearOverride("Boom");
    EXPECT_EQ(registry.GetAxis("Boom"), 0.25f);
    EXPECT_NE(&AxisRegistry::Joystick(), &AxisRegistry::Virtual());
}

// The bindings file: written with the defaults when absent; a broken one is kept for the
// player to fix and the defaults are used meanwhile.
TEST(InputBindings, FileIsCreatedReadAndABrokenOneIsKept) {
    testing_support::TestWorld test;
    auto folder = test.contentFolder() / "data";
    std::filesystem::create_directories(folder);
    // The bindings file is looked up in the data folder, so this must come before the first
    // Reload.
    Paths::SetDataFolder(folder.string());
    std::string file = (folder / "input-bindings.json").string();

    InputBindings::Reload();
    ASSERT_TRUE(FileSystem::Exists(file));
    auto written = InputBindings::Parse(*FileSystem::ReadText(file), nullptr);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->levers.size(), InputBindings::Defaults().levers.size());

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Reload opens the file.
    std::ofstream(file) << R"({ "levers": [ { "up": "I", "down": "K" } ], "switches": [] })";
    InputBindings::Reload();
    // A file that parses replaces the bindings instead of being merged into the defaults: only the
    // one lever it lists is left.
    ASSERT_EQ(InputBindings::Current().levers.size(), 1u);
    EXPECT_EQ(InputBindings::Current().levers[0].up, "I");
    EXPECT_EQ(InputBindings::Current().sticks[0].up, "") << "sticks not given are unbound";

    const char* broken = R"({ "levers": [ { "up": 5 } ] })";
    std::ofstream(file) << broken;
    InputBindings::Reload();
    // The whole file is refused for one bad value, and "R" is the default, so the "I" loaded just
    // before does not linger either.
    EXPECT_EQ(InputBindings::Current().levers[0].up, "R");
    EXPECT_EQ(*FileSystem::ReadText(file), broken);
    ASSERT_EQ(testing_support::TestWorld::Errors().size(), 1u);
    EXPECT_NE(testing_support::TestWorld::Errors()[0].find("levers[0].up must be a string"),
              std::string::npos);
    Paths::SetDataFolder("");
    InputBindings::Set(InputBindings::Defaults());
}

TEST(InputBindings, ParseRefusesUnknownKeysWithTheirPlace) {
    // The brackets are balanced, so this text is refused for its depth alone: 10000 levels against
    // a limit of 256.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"[1]", "the bindings must be a JSON object"},
        {"{", "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 2: "
              "syntax error while parsing object key - unexpected end of input; expected string "
              "literal"},
        {deep, "nested deeper than 256 arrays and objects"},
        {R"({"sticks": {"middle": {}}})", "sticks: unknown stick \"middle\" (left or right)"},
        {R"({"switches": [{"button": "a"}]})", "switches[0]: unknown key \"button\""},
        {R"({"levres": []})", "unknown key \"levres\""},
    };
    // Messages are compared in full. The one for the lone brace includes the JSON library's own
    // wording, so a change there fails this test too.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputBindings::Parse(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

// Gamepad sticks inside the dead zone count as resting; keys and axes both move a stick.
TEST(InputBindings, StickAndLeverInputFromKeysAndAxes) {
    InputWorld w;
    InputBindings bindings = InputBindings::Defaults();
    // A resting stick gives an empty optional rather than a zero vector, so callers can tell no
    // input from a value.
    EXPECT_FALSE(bindings.StickInput(JoystickSlot::Left));
    Input::InjectGamepadAxis("leftx", 0.1f);
    w.test.Step();
    EXPECT_FALSE(bindings.StickInput(JoystickSlot::Left)) << "inside the dead zone";
    Input::InjectGamepadAxis("leftx", -0.8f);
    w.test.Step();
    ASSERT_TRUE(bindings.StickInput(JoystickSlot::Left));
    // Beyond the dead zone the axis value is passed on as it is, not rescaled from the edge of the
    // zone.
    EXPECT_FLOAT_EQ(bindings.StickInput(JoystickSlot::Left)->x, -0.8f);
    EXPECT_FALSE(bindings.StickInput(JoystickSlot::Right));
    Input::InjectKey("F", true);
    w.test.Step();
    // F is the default "down" key of lever 0, and a key counts as full deflection, hence -1.
    EXPECT_EQ(bindings.LeverInput(0), -1.0f);
    // An index out of range, too large or negative, reads as no input.
    EXPECT_FALSE(bindings.LeverInput(99));
    EXPECT_FALSE(bindings.SwitchInput(-1));
}

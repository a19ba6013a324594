#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyLabels.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {
std::string Held(const InputBindings& b, const std::string& id) { return *b.Find(id); }
} // namespace

// Binding a name that another action of the same kind holds swaps the two, so no name is
// bound twice and no action loses its binding; names are compared without case, and keys,
// pad buttons and pad axes are separate kinds (the key "A" is no conflict with the pad's "a").
TEST(Rebinding, ConflictsSwapWithinOneKindOnly) {
    struct Case {
        const char* slot;
        const char* name;
        std::vector<std::string> swapped;
        const char* other;      ///< a slot to look at afterwards
        const char* otherHolds; ///< what it holds then
    };
    const Case cases[] = {
        // lever 0 is R/F; switch 0's key is Space
        {"levers[0].up", "space", {"switches[0].key"}, "switches[0].key", "R"},
        {"levers[0].up", "A", {"sticks.left.left"}, "sticks.left.left", "R"},
        {"switches[0].key", "A", {"sticks.left.left"}, "switches[0].pad", "a"},
        {"switches[0].pad", "b", {"switches[1].pad"}, "switches[1].pad", "a"},
        {"levers[3].padAxis", "leftx", {"sticks.left.padX"}, "sticks.left.padX", "righttrigger"},
        {"levers[0].up", "P", {}, "levers[0].down", "F"},
        {"levers[0].up", "", {}, "levers[2].padAxis", ""}, // unbinding touches no empty slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " <- " + c.name);
        InputBindings b = InputBindings::Defaults();
        std::vector<InputBindings::Slot> swapped;
        ASSERT_TRUE(b.Assign(c.slot, c.name, &swapped));
        EXPECT_EQ(Held(b, c.slot), c.name);
        std::vector<std::string> ids;
        for (const auto& slot : swapped)
            ids.push_back(slot.id);
        EXPECT_EQ(ids, c.swapped);
        EXPECT_EQ(Held(b, c.other), c.otherHolds);
        // After any assignment no non-empty name sits on two slots of one kind.
        for (const auto& slot : b.Slots())
            EXPECT_TRUE(b.Holders(Held(b, slot.id), slot.kind, slot.id).empty()) << slot.id;
    }
    InputBindings b = InputBindings::Defaults();
    for (const char* bad : {"levers[9].up", "levers[0].sideways", "sticks.middle.up", "levers[].up",
                            "levers[99999999999].up", "switches[0]", ""})
        EXPECT_FALSE(b.Assign(bad, "K")) << bad;
    EXPECT_EQ(b.ToJson(), InputBindings::Defaults().ToJson()) << "a refused slot changes nothing";
}

// Rebound keys, dead zones and inversions are written to the bindings file and read back on
// the next start; resetting writes the defaults again. Bad tuning values in the file are
// refused like bad names (the defaults are used, the file is kept).
TEST(Rebinding, BindingsSurviveARestartAndResetRestoresTheDefaults) {
    testing_support::TestWorld test;
    auto folder = test.contentFolder() / "data";
    std::filesystem::create_directories(folder);
    Paths::SetDataFolder(folder.string());
    const std::string file = (folder / "input-bindings.json").string();

    InputBindings changed = InputBindings::Defaults();
    changed.Assign("switches[2].key", "Left Shift");
    changed.sticks[1].deadZone = 0.35f;
    changed.sticks[1].invertY = true;
    changed.levers[3].invert = true;
    InputBindings::Set(changed);
    ASSERT_TRUE(InputBindings::SaveCurrent());

    InputBindings::Set(InputBindings::Defaults()); // a new start reads the file
    InputBindings::Reload();
    const InputBindings& read = InputBindings::Current();
    EXPECT_EQ(read.switches[2].key, "Left Shift");
    EXPECT_FLOAT_EQ(read.sticks[1].deadZone, 0.35f);
    EXPECT_TRUE(read.sticks[1].invertY);
    EXPECT_FALSE(read.sticks[1].invertX);
    EXPECT_TRUE(read.levers[3].invert);
    EXPECT_EQ(read.ToJson(), changed.ToJson());

    InputBindings::Set(InputBindings::Defaults());
    ASSERT_TRUE(InputBindings::SaveCurrent());
    InputBindings::Reload();
    EXPECT_EQ(InputBindings::Current().ToJson(), InputBindings::Defaults().ToJson());

    const char* broken[] = {R"({ "levers": [ { "deadZone": "wide" } ] })",
                            R"({ "levers": [ { "deadZone": 2 } ] })",
                            R"({ "sticks": { "left": { "invertY": 1 } } })"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        std::ofstream(file) << text;
        InputBindings::Reload();
        EXPECT_EQ(InputBindings::Current().ToJson(), InputBindings::Defaults().ToJson());
        EXPECT_EQ(*FileSystem::ReadText(file), text);
    }
    EXPECT_EQ(testing_support::TestWorld::Errors().size(), 3u);
    Paths::SetDataFolder("");
    InputBindings::Set(InputBindings::Defaults());
}

// A binding's own dead zone decides when its axis counts, and inversion turns its direction.
TEST(Rebinding, DeadZoneAndInversionPerAction) {
    testing_support::TestWorld test;
    Input::Reset();
    Input::Install(test.world());
    InputBindings b = InputBindings::Defaults();
    b.levers[3].deadZone = 0.5f;
    b.sticks[0].invertY = true;
    Input::InjectGamepadAxis("righttrigger", 0.4f);
    Input::InjectGamepadAxis("lefty", 0.6f);
    test.Step();
    EXPECT_FALSE(b.LeverInput(3)) << "inside the lever's wider dead zone";
    EXPECT_TRUE(InputBindings::Defaults().LeverInput(3)) << "outside the default one";
    ASSERT_TRUE(b.StickInput(JoystickSlot::Left));
    EXPECT_FLOAT_EQ(b.StickInput(JoystickSlot::Left)->y, -0.6f);
    b.levers[3].invert = true;
    Input::InjectGamepadAxis("righttrigger", 0.8f);
    test.Step();
    EXPECT_FLOAT_EQ(*b.LeverInput(3), -0.8f);
    Input::Reset();
}

// The rebinding prompt reads the first key, button or axis push of a frame; keys keep the
// spelling the window system gave (the bindings file names them so).
TEST(Rebinding, PromptSeesThePressOfOneFrame) {
    testing_support::TestWorld test;
    Input::Reset();
    Input::Install(test.world());
    Input::InjectKey("Left Shift", true);
    Input::InjectGamepadButton("x", true);
    Input::InjectGamepadAxis("rightx", 0.3f); // a drifting stick is no choice
    test.Step();
    EXPECT_EQ(Input::KeyPressedThisFrame(), "Left Shift");
    EXPECT_EQ(Input::GamepadButtonPressedThisFrame(), "x");
    EXPECT_EQ(Input::GamepadAxisPushedThisFrame(), "");
    Input::InjectGamepadAxis("rightx", -0.9f);
    test.Step();
    EXPECT_EQ(Input::KeyPressedThisFrame(), "") << "a held key is pressed once";
    EXPECT_EQ(Input::GamepadButtonPressedThisFrame(), "");
    EXPECT_EQ(Input::GamepadAxisPushedThisFrame(), "rightx");
    test.Step();
    EXPECT_EQ(Input::GamepadAxisPushedThisFrame(), "") << "held over the line is no new push";
    Input::Reset();
}

// Hints written for both devices show the part of the device used last: a pad button or a
// stick push switches to the pad's text, a key or click back; removing the last pad goes back
// to the keyboard's text.
TEST(DeviceHints, FollowTheDeviceUsedLast) {
    testing_support::TestWorld test;
    Input::Reset();
    Input::Install(test.world());
    const std::string hint = "Boom: {input:{key:W} / {key:S}|left stick} - done";
    EXPECT_EQ(KeyLabels::Expand(hint), "Boom: W / S - done");
    Input::InjectGamepadConnected(true);
    Input::InjectGamepadAxis("leftx", 0.1f); // drift
    test.Step();
    EXPECT_EQ(KeyLabels::Expand(hint), "Boom: W / S - done");
    Input::InjectGamepadButton("a", true);
    test.Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad);
    EXPECT_EQ(KeyLabels::Expand(hint), "Boom: left stick - done");
    Input::InjectKey("Q", true);
    test.Step();
    EXPECT_EQ(KeyLabels::Expand(hint), "Boom: W / S - done");
    Input::InjectGamepadAxis("lefty", 0.8f);
    test.Step();
    EXPECT_EQ(KeyLabels::Expand(hint), "Boom: left stick - done");
    Input::InjectGamepadConnected(false);
    test.Step();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_EQ(KeyLabels::Expand(hint), "Boom: W / S - done");
    // A token without its end or without a bar stays readable.
    EXPECT_EQ(KeyLabels::Expand("{input:only}"), "only");
    EXPECT_EQ(KeyLabels::Expand("a {input:b|c"), "a {input:b|c");
    EXPECT_TRUE(KeyLabels::HasKeys("{input:a|b}"));
    Input::Reset();
}

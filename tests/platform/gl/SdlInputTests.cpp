#include "platform/gl/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/input/KeyLabels.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;

// SDL reports a finger both as a finger and as the mouse: the game sees one touch and no
// mouse press. Without a window the finger's position is taken on a 1920 x 1080 screen,
// origin at the bottom left.
TEST(SdlInput, OneFingerCountsOnce) {
    testing_support::TestWorld test;
    Input::Reset();
    Input::Install(test.world());
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    HandleSdlEvent(finger);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    HandleSdlEvent(mouse);
    test.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::pointers().size(), 1u);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 480);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 810);

    finger.type = SDL_FINGERUP;
    HandleSdlEvent(finger);
    test.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    test.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::Reset();
}

// Keys count by where they are, named as on a US keyboard: the key right of Q is W under any
// layout, whatever letter it types.
TEST(SdlInput, KeysFollowTheirPositionNotTheirLetter) {
    struct Case {
        const char* layout;
        SDL_Scancode position;
        SDL_Keycode typed;
        const char* bound;
        const char* notBound;
    };
    const Case cases[] = {
        {"US", SDL_SCANCODE_W, SDLK_w, "W", "Q"},
        {"Russian", SDL_SCANCODE_W, 0x446 /* ц */, "W", "Ц"},
        {"French", SDL_SCANCODE_Q, SDLK_a, "Q", "A"},
        {"German", SDL_SCANCODE_Y, SDLK_z, "Y", "Z"},
        {"any", SDL_SCANCODE_SPACE, SDLK_SPACE, "Space", "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        testing_support::TestWorld test;
        Input::Reset();
        Input::Install(test.world());
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = c.position;
        key.key.keysym.sym = c.typed;
        HandleSdlEvent(key);
        test.Step();
        EXPECT_TRUE(Input::GetKey(c.bound));
        EXPECT_FALSE(Input::GetKey(c.notBound));
        key.type = SDL_KEYUP;
        HandleSdlEvent(key);
        test.Step();
        EXPECT_FALSE(Input::GetKey(c.bound));
        Input::Reset();
    }
}

// Hints name keys by position and show what the layout prints there; without a layout (or
// for a name that is not a key) the name itself shows.
TEST(SdlInput, HintsShowTheLayoutsLabels) {
    const char* text = "{key:W} / {key:S} boom  |  Space  |  {key:Nonsense} {key:unclosed";
    KeyLabels::SetSource({});
    EXPECT_EQ(KeyLabels::Expand(text), "W / S boom  |  Space  |  Nonsense {key:unclosed");

    KeyLabels::SetSource([](std::string_view name) -> std::string {
        return name == "W" ? "Ц" : name == "S" ? "Ы" : "";
    });
    EXPECT_EQ(KeyLabels::Expand(text), "Ц / Ы boom  |  Space  |  Nonsense {key:unclosed");
    EXPECT_EQ(KeyLabels::Expand("no keys"), "no keys");
    EXPECT_FALSE(KeyLabels::HasKeys("W / S"));

    // The window system's source: with no layout loaded SDL uses a US keyboard.
    InstallKeyLabels();
    EXPECT_EQ(KeyLabels::Label("W"), "W");
    EXPECT_EQ(KeyLabels::Label("Space"), "Space");
    EXPECT_EQ(KeyLabels::Label("Nonsense"), "Nonsense");
    KeyLabels::SetSource({});
}

// A game controller plugged in while playing is opened and counted, its first button press
// turns the hints to the gamepad's, and pulling it out turns them back to the keyboard's
// (SDL's virtual controller stands in for a real one).
TEST(SdlInput, GamepadHotPlugSwitchesTheHints) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    testing_support::TestWorld test;
    Input::Reset();
    Input::Install(test.world());
    auto pump = [] {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            HandleSdlEvent(event);
    };
    pump();
    const std::string hint = "{input:{key:Space}|A}";
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
    test.Step();
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_EQ(KeyLabels::Expand(hint), "Space") << "connecting alone is no use of the pad";

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    test.Step();
    EXPECT_TRUE(Input::GetGamepadButton("a"));
    EXPECT_EQ(KeyLabels::Expand(hint), "A");

    SDL_JoystickDetachVirtual(device);
    pump();
    test.Step();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton("a")) << "a pulled pad leaves no button held";
    EXPECT_EQ(KeyLabels::Expand(hint), "Space");
    Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

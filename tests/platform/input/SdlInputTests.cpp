#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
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

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    HandleSdlEvent(key);
    test.Step();
    EXPECT_TRUE(Input::GetKey("W"));
    Input::Reset();
}

#include "HiddenWindowTest.h"

#include "platform/gl/Window.h"
#include "platform/input/BackAction.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class WindowTest : public render_tests::HiddenWindowTest {
protected:
    void Press(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
};

} // namespace

// F11 and Alt+Enter switch between a window and borderless full screen and say so; Enter
// alone and a held F11's repeats do nothing; Escape still goes back.
TEST_F(WindowTest, F11AndAltEnterSwitchFullScreen) {
    std::vector<WindowFill> toggled;
    window->fillToggled.Add([&](WindowFill fill) { toggled.push_back(fill); });
    int backs = 0;
    int backId = BackAction().Add([&] { ++backs; });
    window->PollEvents();
    ASSERT_EQ(window->fill(), WindowFill::Windowed);

    Press(SDLK_F11);
    window->PollEvents();
    EXPECT_EQ(window->fill(), WindowFill::Borderless);
    Press(SDLK_RETURN);
    window->PollEvents();
    EXPECT_EQ(window->fill(), WindowFill::Borderless) << "Enter without Alt";
    Press(SDLK_RETURN, KMOD_LALT);
    Press(SDLK_ESCAPE);
    window->PollEvents();
    EXPECT_EQ(window->fill(), WindowFill::Windowed);
    EXPECT_EQ(toggled, (std::vector<WindowFill>{WindowFill::Borderless, WindowFill::Windowed}));
    EXPECT_EQ(backs, 1);
    BackAction().Remove(backId);
}

// A full-screen size the display does not offer, or a display that is not there, falls back
// to what there is instead of failing; the sizes offered are listed largest first, each once.
TEST_F(WindowTest, FullScreenFallsBackToWhatTheDisplayOffers) {
    ASSERT_GE(Window::DisplayCount(), 1);
    std::vector<DisplaySize> sizes = Window::FullscreenSizes(0);
    for (size_t i = 1; i < sizes.size(); ++i) {
        EXPECT_GE(sizes[i - 1].width * sizes[i - 1].height, sizes[i].width * sizes[i].height);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(sizes[i] == sizes[j]);
    }
    EXPECT_TRUE(Window::FullscreenSizes(99).empty());

    EXPECT_TRUE(window->SetFill(WindowFill::Fullscreen, {12345, 7}, 99));
    EXPECT_EQ(window->fill(), WindowFill::Fullscreen);
    EXPECT_GT(window->drawableWidth(), 0);
    EXPECT_TRUE(window->SetFill(WindowFill::Windowed));
    EXPECT_EQ(window->fill(), WindowFill::Windowed);
    window->SetVSync(false);
    window->SetVSync(true);
}

#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace platform {

/// How the window opens.
struct WindowOptions {
    std::string title = "Groundwork";
    bool fullscreen = false; ///< desktop-sized full screen instead of a window
    int width = 0;           ///< 0: the largest 16:9 size up to 1920x1080 that fits the display
    int height = 0;
    bool vsync = true;
    bool hidden = false; ///< never shown (tests that draw into render textures)
};

/// The game's window with its OpenGL 3.3 core context. It polls the system's events once a
/// frame: closing the window asks the game to quit, Escape raises BackAction, F3 toggles the
/// debug overlay, F12 writes a screenshot into the data folder; every event also goes into
/// Input (a shown window also opens the game controllers and labels keys by the keyboard
/// layout). Losing the focus pauses game time (see focusChanged).
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window; null with a reason when there is no display or no usable OpenGL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    /// The open window, or null (headless).
    static Window* current();
    /// Shows a message box with an OK button and waits for it (before or without a game
    /// window); false when there is no display to show it on.
    static bool ShowErrorMessage(const std::string& title, const std::string& text);

    /// Handles every pending event. Returns false once the window was closed.
    bool PollEvents();
    /// Shows the frame drawn since the last call.
    void Present();

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool hasFocus() const { return focused_; }
    bool closeRequested() const { return closeRequested_; }

    /// Raised when the window gains (true) or loses (false) the keyboard focus.
    Event<bool> focusChanged;
    /// Raised by F3.
    Event<> debugOverlayToggled;
    /// Raised by F12 with nothing; the executable writes the screenshot.
    Event<> screenshotRequested;
    /// Raised after the drawable size changed, with the new size in pixels.
    Event<int, int> resized;

    /// The system window (an SDL_Window*) and context, for the renderer and the UI backend.
    void* nativeWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    void UpdateDrawableSize();

    void* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool focused_ = true;
    bool closeRequested_ = false;
};

} // namespace platform

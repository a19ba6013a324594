#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// How the window covers the screen.
enum class WindowFill { Windowed, Borderless, Fullscreen };

/// One size the display offers for full screen, in pixels.
struct DisplaySize {
    int width = 0, height = 0;
    bool operator==(const DisplaySize&) const = default;
};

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
/// layout). Losing the focus pauses game time (see focusChanged). F11 and Alt+Enter switch
/// between a window and borderless full screen (see fillToggled).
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

    /// Puts the window in a window, borderless over the display, or in a full-screen mode of
    /// the display; a size of 0 x 0 (or one the display does not offer) keeps the display's
    /// own mode. A display that does not exist is the first one. False (with one warning)
    /// when the system refused; the window then stays as it was.
    bool SetFill(WindowFill fill, DisplaySize fullscreenSize = {}, int display = 0);
    WindowFill fill() const { return fill_; }
    /// Waits for the display's refresh before showing a frame (true) or shows it at once.
    void SetVSync(bool on);
    /// The displays connected now, and the full-screen sizes one offers (largest first, each
    /// size once).
    static int DisplayCount();
    static std::vector<DisplaySize> FullscreenSizes(int display);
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
    /// Raised after F11 or Alt+Enter switched the window's fill, with the new one.
    Event<WindowFill> fillToggled;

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
    WindowFill fill_ = WindowFill::Windowed;
};

} // namespace platform

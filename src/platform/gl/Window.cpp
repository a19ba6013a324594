/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL's event queue into the window's
 * own events and flags, and moves the window between windowed and full-screen display. Open does
 * every setup step in order and undoes the earlier ones when a later one fails; the destructor
 * undoes them all. Size changes pass through UpdateDrawableSize, which Open, PollEvents and
 * SetFill call and which informs Screen before the listeners of resized. One file-wide pointer
 * remembers the window opened last, for current and as the parent of message boxes.
 */
#include "platform/gl/Window.h"

#include "platform/core/Log.h"
#include "platform/gl/SdlInput.h"
#include "platform/input/BackAction.h"
#include "platform/render/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace platform {

namespace {
// Not an owner: whoever called Open holds the window. The destructor clears this pointer only if
// it still refers to the window being destroyed.
Window* openWindow = nullptr;
}

Window* Window::current() { return openWindow; }

bool Window::ShowErrorMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                                    openWindow ? static_cast<SDL_Window*>(openWindow->window_)
                                               : nullptr) == 0;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    // Yields a plain nullptr, which converts to the unique_ptr that Open returns. The caller may
    // pass no error string.
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    // SDL counts these starts, so each failure path below quits the same three subsystems once,
    // and so does the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return fail(std::string("no display available (") + SDL_GetError() + ")");
    // Without a display SDL falls back to drivers that show nothing to anyone; unless one was
    // asked for by name (SDL_VIDEODRIVER), that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    std::string driverName = driver ? driver : "";
    // With SDL_VIDEODRIVER=offscreen and SDL running "offscreen" the names match and opening goes
    // on; with the variable unset the same driver counts as having no display.
    if ((driverName == "offscreen" || driverName == "dummy" || driverName == "evdev") &&
        !(wanted && driverName == wanted)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail("no display available");
    }

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int width = options.width, height = options.height;
    // One missing dimension is enough to drop both, so a width given without a height is not used.
    if (width <= 0 || height <= 0) {
        // The largest 16:9 window up to the 1920x1080 reference that fits the display.
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        width = std::min(1920, usable.w);
        height = std::min(1080, usable.h);
        // Cuts the longer side to 16:9. A usable area of 1366x728 gives 12294 > 11648, so the
        // width becomes 1294; 1280x1024 gives 11520 < 16384, so the height becomes 720.
        if (width * 9 > height * 16)
            width = height * 16 / 9;
        else
            height = width * 9 / 16;
        width = std::max(width, 320);
        height = std::max(height, 180);
    }
    // With high DPI allowed the drawable can hold more pixels than the window has points, which is
    // why UpdateDrawableSize asks for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        // Copied before the clean-up, whose SDL calls could replace the error text.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail("cannot open a window (" + reason + ")");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail("cannot create an OpenGL 3.3 core context (" + reason + ")");
    }
    SDL_GL_MakeCurrent(window, context);
    // epoxy reports the version as ten times the major number plus the minor, so 33 is 3.3. It
    // asks the current context, hence the call to make it current first.
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail("OpenGL 3.3 is not available");
    }
    if (options.vsync) SDL_GL_SetSwapInterval(1);

    std::unique_ptr<Window> result(new Window());
    result->window_ = window;
    result->context_ = context;
    result->fill_ = options.fullscreen ? WindowFill::Borderless : WindowFill::Windowed;
    // The stored size starts at 0 x 0, so this first call normally counts as a change and gives
    // Screen its size. No one can be listening to resized yet.
    result->UpdateDrawableSize();
    openWindow = result.get();
    // A hidden window only draws (tests): the player's input devices stay as they are.
    if (!options.hidden) {
        OpenGameControllers();
        InstallKeyLabels();
    }
    Log::Info(std::string("Window (") + driverName + ") " + std::to_string(result->drawableWidth_) +
              "x" + std::to_string(result->drawableHeight_) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return result;
}

// Goes backwards through Open: the context is deleted before the window it was made for, and the
// subsystems are quit last.
Window::~Window() {
    if (openWindow == this) openWindow = nullptr;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void Window::UpdateDrawableSize() {
    auto* window = static_cast<SDL_Window*>(window_);
    int pointsWidth = 0, pointsHeight = 0;
    SDL_GetWindowSize(window, &pointsWidth, &pointsHeight);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    // Returning here lets callers report a size as often as they like without raising resized
    // again for one already stored.
    if (width == drawableWidth_ && height == drawableHeight_) return;
    drawableWidth_ = std::max(width, 1);
    drawableHeight_ = std::max(height, 1);
    // Pixels per window point: a drawable 2880 wide in a window 1440 points wide gives 2. A window
    // without width counts as 1.
    float scale = pointsWidth > 0 ? static_cast<float>(width) / pointsWidth : 1.0f;
    Screen::SetSize(drawableWidth_, drawableHeight_, scale);
    resized.Invoke(drawableWidth_, drawableHeight_);
}

// Empties the whole queue even after a close request. That flag is not cleared here, so later
// calls keep returning false.
bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Input gets the event before the window acts on it, so it also sees the keys handled
        // below.
        HandleSdlEvent(event);
        switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Compared with the stored state so that a repeated notice does not raise
                // focusChanged twice in a row.
                if (!focused_) {
                    focused_ = true;
                    focusChanged.Invoke(true);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (focused_) {
                    focused_ = false;
                    focusChanged.Invoke(false);
                }
                break;
            // SDL can send both for one resize; the second then finds the size already stored.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateDrawableSize();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested_ = true;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN: {
            // A held key sends repeats; without this check holding F11 would keep flipping the
            // window.
            if (event.key.repeat) break;
            SDL_Keycode key = event.key.keysym.sym;
            bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) &&
                            (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || altEnter) {
                // From either kind of full screen the toggle leads back to a window; from a window
                // it leads to borderless.
                WindowFill next =
                    fill_ == WindowFill::Windowed ? WindowFill::Borderless : WindowFill::Windowed;
                if (SetFill(next)) fillToggled.Invoke(next);
                break;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE) BackAction().Invoke();
            if (event.key.keysym.sym == SDLK_F3) debugOverlayToggled.Invoke();
            if (event.key.keysym.sym == SDLK_F12) screenshotRequested.Invoke();
            break;
        }
        default:
            break;
        }
    }
    return !closeRequested_;
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// SDL answers with a negative number on failure. As 0 it makes FullscreenSizes reject every
// display index.
int Window::DisplayCount() { return std::max(SDL_GetNumVideoDisplays(), 0); }

std::vector<DisplaySize> Window::FullscreenSizes(int display) {
    std::vector<DisplaySize> sizes;
    if (display < 0 || display >= DisplayCount()) return sizes;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        DisplaySize size{mode.w, mode.h};
        // A display lists one size several times, for instance once per refresh rate, and only the
        // first is kept.
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end(), [](const DisplaySize& a, const DisplaySize& b) {
        return a.width * a.height > b.width * b.height;
    });
    return sizes;
}

bool Window::SetFill(WindowFill fill, DisplaySize fullscreenSize, int display) {
    auto* window = static_cast<SDL_Window*>(window_);
    if (display < 0 || display >= DisplayCount()) display = 0;
    Uint32 flags = 0;
    if (fill == WindowFill::Borderless) flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fill == WindowFill::Fullscreen) {
        flags = SDL_WINDOW_FULLSCREEN;
        SDL_DisplayMode wanted{}, closest{};
        // Starting from the desktop mode keeps its refresh rate and pixel format in the request
        // when only the size is replaced below.
        SDL_GetDesktopDisplayMode(display, &wanted);
        if (fullscreenSize.width > 0 && fullscreenSize.height > 0) {
            wanted.w = fullscreenSize.width;
            wanted.h = fullscreenSize.height;
        }
        // A size the display does not offer falls back to the nearest one it does.
        if (!SDL_GetClosestDisplayMode(display, &wanted, &closest))
            SDL_GetDesktopDisplayMode(display, &closest);
        SDL_SetWindowDisplayMode(window, &closest);
    }
    if (fill != WindowFill::Windowed) {
        // Full screen covers the chosen display: move there first.
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 &&
            SDL_GetWindowDisplayIndex(window) != display)
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
    }
    if (SDL_SetWindowFullscreen(window, flags) != 0) {
        Log::Warning(std::string("Cannot change the window's full-screen mode: ") + SDL_GetError());
        return false;
    }
    // Stored only after SDL agreed, so fill() and the next F11 toggle go by the mode really
    // reached.
    fill_ = fill;
    // Takes up at once whatever size the switch has produced; a size event that arrives later goes
    // the same way through PollEvents.
    UpdateDrawableSize();
    return true;
}

void Window::SetVSync(bool on) {
    // Adaptive sync first (a late frame is shown at once instead of waiting a whole refresh).
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached when sync is turned off or the driver refuses the adaptive interval of -1.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

} // namespace platform

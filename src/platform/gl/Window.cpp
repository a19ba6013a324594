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
Window* openWindow = nullptr;
}

Window* Window::current() { return openWindow; }

bool Window::ShowErrorMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                                    openWindow ? static_cast<SDL_Window*>(openWindow->window_)
                                               : nullptr) == 0;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return fail(std::string("no display available (") + SDL_GetError() + ")");
    // Without a display SDL falls back to drivers that show nothing to anyone; unless one was
    // asked for by name (SDL_VIDEODRIVER), that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    std::string driverName = driver ? driver : "";
    if ((driverName == "offscreen" || driverName == "dummy" || driverName == "evdev") &&
        !(wanted && driverName == wanted)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return fail("no display available");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        // The largest 16:9 window up to the 1920x1080 reference that fits the display.
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        width = std::min(1920, usable.w);
        height = std::min(1080, usable.h);
        if (width * 9 > height * 16)
            width = height * 16 / 9;
        else
            height = width * 9 / 16;
        width = std::max(width, 320);
        height = std::max(height, 180);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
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
    if (width == drawableWidth_ && height == drawableHeight_) return;
    drawableWidth_ = std::max(width, 1);
    drawableHeight_ = std::max(height, 1);
    float scale = pointsWidth > 0 ? static_cast<float>(width) / pointsWidth : 1.0f;
    Screen::SetSize(drawableWidth_, drawableHeight_, scale);
    resized.Invoke(drawableWidth_, drawableHeight_);
}

bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleSdlEvent(event);
        switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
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
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE) BackAction().Invoke();
            if (event.key.keysym.sym == SDLK_F3) debugOverlayToggled.Invoke();
            if (event.key.keysym.sym == SDLK_F12) screenshotRequested.Invoke();
            break;
        default:
            break;
        }
    }
    return !closeRequested_;
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

} // namespace platform

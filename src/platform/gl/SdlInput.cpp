#include "platform/gl/SdlInput.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace platform {

namespace {

struct SdlBridge {
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers; ///< SDL finger -> pointer id
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<SDL_JoystickID, std::map<std::string, float>> axes;
    std::map<SDL_JoystickID, std::map<std::string, bool>> buttons;
};

SdlBridge& Bridge() {
    static SdlBridge bridge;
    return bridge;
}

// Drawable pixel size of the window and its pixels per window point.
void WindowMetrics(Uint32 windowId, int* width, int* height, float* scale) {
    *width = 1920;
    *height = 1080;
    *scale = 1;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    SDL_GL_GetDrawableSize(window, width, height);
    if (*width <= 0 || *height <= 0) SDL_GetWindowSize(window, width, height);
    if (pointsWide > 0) *scale = static_cast<float>(*width) / static_cast<float>(pointsWide);
}

// Window points (origin top left) -> drawable pixels (origin bottom left).
Vector2 FromWindowPoint(Uint32 windowId, int x, int y) {
    int width, height;
    float scale;
    WindowMetrics(windowId, &width, &height, &scale);
    return {static_cast<float>(x) * scale,
            static_cast<float>(height) - static_cast<float>(y) * scale};
}

Vector2 FromNormalised(Uint32 windowId, float x, float y) {
    int width, height;
    float scale;
    WindowMetrics(windowId, &width, &height, &scale);
    return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
}

int MouseButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

int FingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto& fingers = Bridge().fingers;
    auto key = std::make_pair(touch, finger);
    auto found = fingers.find(key);
    if (found != fingers.end()) return found->second;
    if (!create) return -1;
    // The lowest free id from 1 up, so that ids stay small and are reused like finger slots.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, v] : fingers)
            if (v == id) taken = true;
        if (!taken) break;
    }
    fingers[key] = id;
    return id;
}

// The strongest value of an axis over all controllers, so two pads never cancel out.
void PublishAxis(const std::string& name) {
    float strongest = 0;
    for (const auto& [id, values] : Bridge().axes) {
        auto found = values.find(name);
        if (found != values.end() && std::fabs(found->second) > std::fabs(strongest))
            strongest = found->second;
    }
    Input::InjectGamepadAxis(name, strongest);
}

void PublishButton(const std::string& name) {
    bool held = false;
    for (const auto& [id, values] : Bridge().buttons) {
        auto found = values.find(name);
        if (found != values.end() && found->second) held = true;
    }
    Input::InjectGamepadButton(name, held);
}

void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Cannot open game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Bridge().controllers.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    Bridge().controllers[id] = controller;
    Input::InjectGamepadConnected(true);
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void CloseController(SDL_JoystickID id) {
    auto found = Bridge().controllers.find(id);
    if (found == Bridge().controllers.end()) return;
    SDL_GameControllerClose(found->second);
    Bridge().controllers.erase(found);
    Input::InjectGamepadConnected(false);
    Log::Info("Game controller removed");
    // Its axes and buttons return to rest, so a pulled cable does not leave a lever held.
    auto axes = std::move(Bridge().axes[id]);
    auto buttons = std::move(Bridge().buttons[id]);
    Bridge().axes.erase(id);
    Bridge().buttons.erase(id);
    for (const auto& [name, value] : axes)
        PublishAxis(name);
    for (const auto& [name, value] : buttons)
        PublishButton(name);
}

} // namespace

void OpenGameControllers() {
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file) {
        int added = SDL_GameControllerAddMappingsFromFile(file);
        if (added < 0)
            Log::Warning(std::string("Cannot read game controller mappings from ") + file + ": " +
                         SDL_GetError());
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
}

void InstallKeyLabels() {
    KeyLabels::SetSource([](std::string_view keyName) -> std::string {
        SDL_Scancode position = SDL_GetScancodeFromName(std::string(keyName).c_str());
        if (position == SDL_SCANCODE_UNKNOWN) return {};
        SDL_Keycode typed = SDL_GetKeyFromScancode(position);
        // Keycaps print capitals; SDL capitalises Latin letters itself, Cyrillic and Greek
        // ones are done here (their lower-case letters lie 0x20 above the capitals).
        if ((typed >= 0x430 && typed <= 0x44F) || (typed >= 0x3B1 && typed <= 0x3C9)) typed -= 0x20;
        const char* label = SDL_GetKeyName(typed);
        return label ? label : "";
    });
}

void HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return; // the finger events carry it
        Input::InjectMouseMove(
            FromWindowPoint(event.motion.windowID, event.motion.x, event.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        int button = MouseButtonIndex(event.button.button);
        if (button < 0) return;
        Input::InjectMouseButton(
            button, event.type == SDL_MOUSEBUTTONDOWN,
            FromWindowPoint(event.button.windowID, event.button.x, event.button.y));
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::InjectMouseWheel({static_cast<float>(event.wheel.x) * direction,
                                 static_cast<float>(event.wheel.y) * direction});
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        int id = FingerPointer(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) return;
        Vector2 position = FromNormalised(f.windowID, f.x, f.y);
        if (event.type == SDL_FINGERDOWN) {
            Input::InjectPointerDown(id, position);
        } else if (event.type == SDL_FINGERMOTION) {
            Input::InjectPointerMove(id, position);
        } else {
            Input::InjectPointerUp(id, position);
            Bridge().fingers.erase({f.touchId, f.fingerId});
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) return;
        // By position, not by the letter the layout prints on it: with a Russian layout the
        // key right of Q types "Ц", and must still be W. Scancode names are those of a US
        // keyboard, which is how the bindings file names keys.
        const char* name = SDL_GetScancodeName(event.key.keysym.scancode);
        if (name && *name) Input::InjectKey(name, event.type == SDL_KEYDOWN);
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(event.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(event.cdevice.which);
        return;
    case SDL_CONTROLLERAXISMOTION: {
        const char* raw = SDL_GameControllerGetStringForAxis(
            static_cast<SDL_GameControllerAxis>(event.caxis.axis));
        if (!raw) return;
        std::string name = raw;
        float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
        // The controller reports down as positive; the game reads up as positive.
        if (name == "lefty" || name == "righty") value = -value;
        Bridge().axes[event.caxis.which][name] = value;
        PublishAxis(name);
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* raw = SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(event.cbutton.button));
        if (!raw) return;
        Bridge().buttons[event.cbutton.which][raw] = event.type == SDL_CONTROLLERBUTTONDOWN;
        PublishButton(raw);
        return;
    }
    case SDL_WINDOWEVENT:
        // Keys and buttons released while another window has the focus never reach us.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::InjectReleaseAll();
        return;
    default:
        return;
    }
}

} // namespace platform

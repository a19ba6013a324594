/*
 * Turns queued input events into a steady picture of pointers, mouse buttons, keys and gamepads
 * for one frame. The Inject calls just append to the queue. BeginFrame first ages the old state,
 * then applies the queue in order until an event has to wait, and last builds the touch lists. The
 * getters read the one shared state, so their answers hold until the next BeginFrame or Reset,
 * apart from the UI flags, which SetPointerOverUi changes at once. Nothing here locks, so the
 * calls belong on one thread.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

struct PointerState {
    Touch touch;
    // Position at the start of the frame, from which BeginFrame works out deltaPosition.
    Vector2 previous;
    bool beganThisFrame = false;
    // Keeps a released pointer listed for the rest of this frame, so readers get its Ended phase;
    // the next BeginFrame removes it.
    bool endedThisFrame = false;
    bool overUi = false;
};

enum class EventKind {
    MouseWheel,
    PointerDown,
    PointerMove,
    PointerUp,
    MouseButton,
    MouseMove,
    Key,
    PadAxis,
    PadButton,
    PadConnected
};

// One flat record serves all kinds: id is a finger or a mouse button, position also carries the
// wheel delta, and down also means connected. The Inject calls fill it by position, so a change in
// field order must be made there too.
struct PendingEvent {
    EventKind kind;
    int id = 0;
    Vector2 position;
    std::string name;
    bool down = false;
    float value = 0;
    std::string spelling; ///< a key's name as given (names are compared in lower case)
};

// A stick must be pushed this far before the gamepad counts as the device in use: a resting
// stick drifts.
constexpr float kDeviceSwitchAxis = 0.35f;
// Crossing this from below counts as a push for rebinding: going from 0.4 to 0.6 does, going on
// from 0.6 to 0.8 does not.
constexpr float kAxisPushed = 0.5f;

struct InputState {
    std::vector<PendingEvent> pending;
    std::vector<PointerState> pointers; ///< mouse (id 0) first when present, then fingers
    std::vector<Touch> frameTouches;    ///< pointers() of this frame
    std::vector<Touch> frameFingers;
    // Outlives the pointers: it answers IsPointerOverUi for the mouse while no pointer 0 exists.
    std::unordered_map<int, bool> hoverOverUi;
    Vector2 mousePosition;
    Vector2 scrollDelta;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    std::unordered_set<std::string> keysHeld, keysDown, keysUp;
    std::unordered_map<std::string, float> padAxes;
    std::unordered_set<std::string> padButtons;
    std::string keyPressed, buttonPressed, axisPushed; ///< this frame's first of each
    InputDevice device = InputDevice::Keyboard;
    int deviceGeneration = 0;
    int gamepads = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

void UseDevice(InputDevice device) {
    InputState& s = State();
    // An unchanged device leaves the generation alone, so the count moves on a real switch and not
    // on each key press.
    if (s.device == device) return;
    s.device = device;
    ++s.deviceGeneration;
}

// The result points into the vector and goes stale as soon as a pointer is added or removed.
PointerState* FindPointer(int id) {
    for (PointerState& pointer : State().pointers)
        if (pointer.touch.fingerId == id) return &pointer;
    return nullptr;
}

// Applies one event; returns false when it must wait for the next frame because it is a
// second transition of the same pointer, button or key within this frame.
bool Apply(const PendingEvent& event, std::unordered_set<std::string>& keysChanged) {
    // Pointers and mouse buttons carry their own marks for a change in this frame; keys have none,
    // so keysChanged lists those that already changed during this BeginFrame.
    InputState& s = State();
    switch (event.kind) {
    case EventKind::PointerDown: {
        PointerState* existing = FindPointer(event.id);
        // A finger lifted and put down again in one frame waits for the next frame; a second
        // down of a held pointer is noise.
        if (existing) return !existing->endedThisFrame;
        PointerState pointer;
        pointer.touch.fingerId = event.id;
        pointer.touch.position = event.position;
        pointer.touch.phase = TouchPhase::Began;
        pointer.touch.deltaTime = 0;
        pointer.previous = event.position;
        pointer.beganThisFrame = true;
        if (event.id == 0)
            s.pointers.insert(s.pointers.begin(), pointer);
        else
            s.pointers.push_back(pointer);
        return true;
    }
    case EventKind::PointerMove: {
        PointerState* pointer = FindPointer(event.id);
        // A move after the lift is ignored, so the Ended touch keeps its release position.
        if (pointer && !pointer->endedThisFrame) pointer->touch.position = event.position;
        if (event.id == 0) s.mousePosition = event.position;
        return true;
    }
    case EventKind::PointerUp: {
        PointerState* pointer = FindPointer(event.id);
        // An up for an unknown or already released finger is dropped, as holding it back would
        // stall the queue for nothing.
        if (!pointer || pointer->endedThisFrame) return true;
        // The up stays queued, so this frame reports Began and the next one Ended.
        if (pointer->beganThisFrame) return false;
        pointer->touch.position = event.position;
        pointer->endedThisFrame = true;
        return true;
    }
    case EventKind::MouseButton: {
        // Numbers above 2 fold onto the middle button and negative ones onto the left, which keeps
        // the array index in range.
        int button = std::clamp(event.id, 0, 2);
        // One change per button and frame: whatever comes next for this button waits.
        if (s.mouseDown[button] || s.mouseUp[button]) return false;
        if (s.mouseHeld[button] == event.down) return true;
        s.mouseHeld[button] = event.down;
        (event.down ? s.mouseDown : s.mouseUp)[button] = true;
        if (event.down) UseDevice(InputDevice::Keyboard);
        s.mousePosition = event.position;
        // The left button doubles as pointer 0, so a mouse drag reaches readers of pointers() the
        // same way as a finger's.
        if (button == 0) {
            PendingEvent pointer = event;
            pointer.kind = event.down ? EventKind::PointerDown : EventKind::PointerUp;
            pointer.id = 0;
            return Apply(pointer, keysChanged);
        }
        return true;
    }
    case EventKind::MouseWheel:
        // Several wheel events in one frame add up: two of 1 give 2.
        s.scrollDelta += event.position;
        return true;
    case EventKind::MouseMove: {
        s.mousePosition = event.position;
        // A drag moves pointer 0 along; once that pointer has ended, just mousePosition follows.
        if (PointerState* pointer = FindPointer(0); pointer && !pointer->endedThisFrame)
            pointer->touch.position = event.position;
        return true;
    }
    case EventKind::Key: {
        // Tested before the repeat check, so any further event of a key that changed in this frame
        // waits.
        if (keysChanged.count(event.name)) return false;
        bool held = s.keysHeld.count(event.name) > 0;
        if (held == event.down) return true; // key repeat
        keysChanged.insert(event.name);
        if (event.down) {
            s.keysHeld.insert(event.name);
            s.keysDown.insert(event.name);
            // The first press wins: with two keys going down in one frame, rebinding gets the one
            // queued first.
            if (s.keyPressed.empty()) s.keyPressed = event.spelling;
            UseDevice(InputDevice::Keyboard);
        } else {
            s.keysHeld.erase(event.name);
            s.keysUp.insert(event.name);
        }
        return true;
    }
    case EventKind::PadAxis: {
        // An axis seen for the first time is created at 0, so its very first event can already
        // count as a push.
        float before = s.padAxes[event.name];
        s.padAxes[event.name] = event.value;
        if (std::fabs(event.value) >= kDeviceSwitchAxis) UseDevice(InputDevice::Gamepad);
        if (std::fabs(event.value) >= kAxisPushed && std::fabs(before) < kAxisPushed &&
            s.axisPushed.empty())
            s.axisPushed = event.name;
        return true;
    }
    case EventKind::PadButton:
        if (event.down) {
            // The insert reports false for a button already held, so a repeated down is not taken
            // for a new press.
            if (s.padButtons.insert(event.name).second && s.buttonPressed.empty())
                s.buttonPressed = event.name;
            UseDevice(InputDevice::Gamepad);
        } else {
            s.padButtons.erase(event.name);
        }
        return true;
    case EventKind::PadConnected:
        // Stopping at 0 keeps a removal without a matching connection from skewing the count:
        // removed at 0 stays 0, and the next connection gives 1.
        s.gamepads = std::max(0, s.gamepads + (event.down ? 1 : -1));
        if (s.gamepads == 0) UseDevice(InputDevice::Keyboard);
        return true;
    }
    return true;
}

void Push(PendingEvent event) { State().pending.push_back(std::move(event)); }

} // namespace

// Counts the committed list, the same one GetTouch indexes, so both agree throughout the frame.
int Input::touchCount() { return static_cast<int>(State().frameFingers.size()); }

Touch Input::GetTouch(int index) {
    const auto& fingers = State().frameFingers;
    if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
    return fingers[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 3 && State().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && State().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && State().mouseUp[button];
}
Vector2 Input::mousePosition() { return State().mousePosition; }
Vector2 Input::mouseScrollDelta() { return State().scrollDelta; }

const std::vector<Touch>& Input::pointers() { return State().frameTouches; }

bool Input::IsPointerOverUi(int fingerId) {
    // A listed pointer's own flag wins; the hover record is asked when there is no such pointer.
    if (PointerState* pointer = FindPointer(fingerId)) return pointer->overUi;
    auto found = State().hoverOverUi.find(fingerId);
    return found != State().hoverOverUi.end() && found->second;
}

void Input::SetPointerOverUi(int fingerId, bool overUi) {
    if (PointerState* pointer = FindPointer(fingerId)) pointer->overUi = overUi;
    // Only the mouse hovers; a lifted finger is simply gone.
    if (fingerId == 0) State().hoverOverUi[0] = overUi;
}

// Lowered here because InjectKey stores names in lower case; without it "W" would not find "w".
bool Input::GetKey(std::string_view name) { return State().keysHeld.count(Lower(name)) > 0; }
bool Input::GetKeyDown(std::string_view name) { return State().keysDown.count(Lower(name)) > 0; }
bool Input::GetKeyUp(std::string_view name) { return State().keysUp.count(Lower(name)) > 0; }

float Input::GetGamepadAxis(std::string_view name) {
    auto found = State().padAxes.find(Lower(name));
    return found == State().padAxes.end() ? 0.0f : found->second;
}

bool Input::GetGamepadButton(std::string_view name) {
    return State().padButtons.count(Lower(name)) > 0;
}

void Input::BeginFrame(float deltaTime) {
    InputState& s = State();
    // Pointers released last frame are gone now; the others start from where they were.
    std::erase_if(s.pointers, [](const PointerState& p) { return p.endedThisFrame; });
    for (PointerState& pointer : s.pointers) {
        // Taken before the queue is applied, so the delta covers all of this frame's moves
        // together.
        pointer.previous = pointer.touch.position;
        pointer.beganThisFrame = false;
        pointer.touch.deltaTime += deltaTime;
    }
    // The one-frame marks must go before the queue is applied: Apply reads them to spot a second
    // change, and old ones would hold back new events.
    for (int i = 0; i < 3; ++i)
        s.mouseDown[i] = s.mouseUp[i] = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.keyPressed.clear();
    s.buttonPressed.clear();
    s.axisPushed.clear();
    s.scrollDelta = Vector2::zero();

    std::unordered_set<std::string> keysChanged;
    size_t applied = 0;
    // Stops at the first event that must wait, and those behind it wait too, which keeps their
    // order. W down, W up, A down gives W down in this frame, then W up and A down in the next.
    for (; applied < s.pending.size(); ++applied)
        if (!Apply(s.pending[applied], keysChanged)) break;
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<long>(applied));

    s.frameTouches.clear();
    s.frameFingers.clear();
    for (PointerState& pointer : s.pointers) {
        Touch& touch = pointer.touch;
        touch.deltaPosition = touch.position - pointer.previous;
        // Began wins over a move in the same frame and reports no delta; such a move shows in the
        // position alone.
        if (pointer.beganThisFrame) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2::zero();
        } else if (pointer.endedThisFrame) {
            // The delta is kept here, so a last move before the lift is still reported.
            touch.phase = TouchPhase::Ended;
        } else if (touch.deltaPosition.sqrMagnitude() > 0) {
            touch.phase = TouchPhase::Moved;
        } else {
            touch.phase = TouchPhase::Stationary;
        }
        // A resting touch lets the time add up. At 0.02 s a frame, a touch that begins and then
        // rests for two frames reports 0.02, 0.04 and 0.06; a move sets it back to 0.02.
        if (touch.phase != TouchPhase::Stationary) touch.deltaTime = deltaTime;
        s.frameTouches.push_back(touch);
        if (touch.fingerId != 0) s.frameFingers.push_back(touch);
    }
}

void Input::Install(World& world) {
    // The hook holds a plain pointer, so the world must exist whenever it runs. Do not add it
    // where something else already runs BeginFrame: a second run in one frame would clear the
    // first one's presses.
    World* target = &world;
    world.AddHook(FrameHook::FrameStart,
                  [target] { Input::BeginFrame(target->time.unscaledDeltaTime); });
}

// The device and its generation start over as well, so a generation remembered from before means
// nothing afterwards.
void Input::Reset() { State() = InputState(); }

void Input::InjectPointerDown(int fingerId, const Vector2& position) {
    Push({EventKind::PointerDown, fingerId, position, {}, true, 0, {}});
}
void Input::InjectPointerMove(int fingerId, const Vector2& position) {
    Push({EventKind::PointerMove, fingerId, position, {}, false, 0, {}});
}
void Input::InjectPointerUp(int fingerId, const Vector2& position) {
    Push({EventKind::PointerUp, fingerId, position, {}, false, 0, {}});
}
void Input::InjectMouseButton(int button, bool down, const Vector2& position) {
    Push({EventKind::MouseButton, button, position, {}, down, 0, {}});
}
void Input::InjectMouseMove(const Vector2& position) {
    Push({EventKind::MouseMove, 0, position, {}, false, 0, {}});
}
void Input::InjectMouseWheel(const Vector2& delta) {
    Push({EventKind::MouseWheel, 0, delta, {}, false, 0, {}});
}
void Input::InjectKey(std::string_view name, bool down) {
    // The lowered name is for comparing; the given spelling travels along for KeyPressedThisFrame.
    Push({EventKind::Key, 0, {}, Lower(name), down, 0, std::string(name)});
}
void Input::InjectGamepadAxis(std::string_view name, float value) {
    Push({EventKind::PadAxis, 0, {}, Lower(name), false, std::clamp(value, -1.0f, 1.0f), {}});
}
void Input::InjectGamepadButton(std::string_view name, bool down) {
    Push({EventKind::PadButton, 0, {}, Lower(name), down, 0, {}});
}

void Input::InjectGamepadConnected(bool connected) {
    Push({EventKind::PadConnected, 0, {}, {}, connected, 0, {}});
}

const std::string& Input::KeyPressedThisFrame() { return State().keyPressed; }
const std::string& Input::GamepadButtonPressedThisFrame() { return State().buttonPressed; }
const std::string& Input::GamepadAxisPushedThisFrame() { return State().axisPushed; }
InputDevice Input::lastDevice() { return State().device; }
int Input::gamepadCount() { return State().gamepads; }
int Input::deviceGeneration() { return State().deviceGeneration; }

void Input::InjectReleaseAll() {
    InputState& s = State();
    // InjectKey just appends to the queue, so keysHeld does not change under this loop. The
    // releases then take effect at the next BeginFrame as ordinary up events.
    for (const std::string& key : s.keysHeld)
        InjectKey(key, false);
    for (int button = 0; button < 3; ++button)
        if (s.mouseHeld[button]) InjectMouseButton(button, false, s.mousePosition);
    // Pointer 0 is left out because the release of the left button already ends it.
    for (const PointerState& pointer : s.pointers)
        if (pointer.touch.fingerId != 0 && !pointer.endedThisFrame)
            InjectPointerUp(pointer.touch.fingerId, pointer.touch.position);
}

} // namespace platform

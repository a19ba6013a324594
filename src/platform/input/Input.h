#pragma once

#include "platform/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

/// The kind of device the player last used: the on-screen hints follow it.
enum class InputDevice { Keyboard, Gamepad };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One pointer: the mouse (id 0, while a button is held or hovering) or one finger.
/// Positions are drawable pixels with the origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; ///< pixels moved since the last frame
    float deltaTime = 0;   ///< seconds since the last change
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

/// Mouse, touch, keyboard and game controller state for the current frame.
///
/// Events arrive between frames (from the window, or from the Inject* calls of tests and
/// scenarios) and are committed at the start of each frame (BeginFrame, run by the UI's
/// frame-start hook). A press and release within one frame are seen as a press in that frame
/// and a release in the next, so no click is lost.
class Input {
public:
    // Pointers ----------------------------------------------------------------------------
    /// Fingers on the screen (the mouse is not a touch).
    static int touchCount();
    /// A finger by index 0..touchCount()-1 (a default touch for a bad index).
    static Touch GetTouch(int index);
    /// Held mouse button (0 left, 1 right, 2 middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    /// Wheel movement of this frame (y positive when turned away from the player).
    static Vector2 mouseScrollDelta();
    /// Every pointer of this frame: the mouse as pointer 0 while its left button is held or
    /// was released this frame, then the fingers (ids 1 and up).
    static const std::vector<Touch>& pointers();
    /// True when the UI took this pointer: it went down on a UI element (and is held or was
    /// released this frame), or hovers over one. Such pointers do not steer the game.
    static bool IsPointerOverUi(int fingerId);
    /// Set by the UI after hit-testing (not for game code).
    static void SetPointerOverUi(int fingerId, bool overUi);

    // Keyboard (names as the window system gives them, case-insensitive: "W", "Space",
    // "Left", "Escape", "Left Shift") ---------------------------------------------------------
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    // Game controllers (SDL names: axes "leftx", "lefty", "rightx", "righty", "lefttrigger",
    // "righttrigger"; buttons "a", "b", "x", "y", "dpup", "start" ...) -----------------------
    /// -1..1 (triggers 0..1), with the dead zone removed; the strongest of all controllers.
    /// Up on a stick is positive.
    static float GetGamepadAxis(std::string_view name);
    static bool GetGamepadButton(std::string_view name);

    // Frame -------------------------------------------------------------------------------
    /// Commits the events received since the last frame. Run once per frame (the UI's
    /// frame-start hook does it; Install adds a hook of its own for worlds without a UI).
    static void BeginFrame(float deltaTime);
    static void Install(World& world);
    /// Forgets every pointer, key, axis and pending event (tests, scene resets).
    static void Reset();

    // Events (the SDL bridge and tests feed these) -----------------------------------------
    static void InjectPointerDown(int fingerId, const Vector2& position);
    static void InjectPointerMove(int fingerId, const Vector2& position);
    static void InjectPointerUp(int fingerId, const Vector2& position);
    static void InjectMouseButton(int button, bool down, const Vector2& position);
    static void InjectMouseMove(const Vector2& position);
    static void InjectMouseWheel(const Vector2& delta);
    static void InjectKey(std::string_view name, bool down);
    static void InjectGamepadAxis(std::string_view name, float value);
    static void InjectGamepadButton(std::string_view name, bool down);
    /// Releases every held key, mouse button and pointer (the window lost the focus).
    static void InjectReleaseAll();
    /// A game controller was connected (true) or removed (false).
    static void InjectGamepadConnected(bool connected);

    // Rebinding ---------------------------------------------------------------------------
    /// The first key that went down this frame, spelled as the window system named it ("W",
    /// "Left Shift"); empty when none did.
    static const std::string& KeyPressedThisFrame();
    /// The first gamepad button that went down this frame; empty when none did.
    static const std::string& GamepadButtonPressedThisFrame();
    /// The first gamepad axis that was pushed past half its travel this frame; empty when
    /// none was.
    static const std::string& GamepadAxisPushedThisFrame();

    // Devices -----------------------------------------------------------------------------
    /// The device of the last key, button, stick push or pointer; a gamepad counts only from
    /// a button or a stick pushed past its dead zone, and removing the last gamepad makes it
    /// the keyboard again.
    static InputDevice lastDevice();
    /// Game controllers connected now.
    static int gamepadCount();
    /// Counts every change of lastDevice (hints compare it to redraw only when it moved).
    static int deviceGeneration();
};

} // namespace platform

#pragma once

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace Construction {

/// Feeds the orbit view's pad axes ("HorizontalTouch", "VerticalTouch" in the joystick
/// registry) from the pointing devices, once a frame before the orbit reads them:
///
/// - a mouse drag with the left or right button that starts off the UI;
/// - a one-finger drag that starts off the UI (two such fingers are a pinch, read by the
///   orbit itself);
/// - the gamepad's right stick while no on-screen stick is bound to it (driving), or the
///   d-pad while one is (working: the right stick moves the tool then).
///
/// The mouse wheel gives a zoom step. Sensitivity and inversion are player preferences
/// (the keys below). The axes are written only while a source moves them and once more
/// back to 0 when it stops, so an on-screen touch pad writing the same axes keeps working.
class CameraInput {
public:
    static constexpr const char* HorizontalAxis = "HorizontalTouch";
    static constexpr const char* VerticalAxis = "VerticalTouch";

    // Preferences ---------------------------------------------------------------------------
    static constexpr const char* SensitivityKey = "cameraSensitivity"; ///< float, 1 = default
    static constexpr const char* ZoomSensitivityKey = "cameraZoomSensitivity"; ///< float
    static constexpr const char* InvertXKey = "cameraInvertX"; ///< int, 1 turns the other way
    static constexpr const char* InvertYKey = "cameraInvertY"; ///< int, 1 tilts the other way

    /// Mouse or finger movement, in pixels of a 1080-line screen, that is a full pad axis
    /// in one frame (the orbit turns 5 degrees of yaw for a full axis).
    static constexpr float DragPixelsPerAxis = 20;
    /// Yaw of a fully deflected gamepad stick or a held d-pad, degrees per second.
    static constexpr float StickDegreesPerSecond = 120;
    /// World units of zoom per wheel notch.
    static constexpr float WheelStep = 2;
    /// The largest sensitivity taken from the preferences (ten times the default).
    static constexpr float MaxSensitivity = 10;

    /// Reads this frame's input and, with `write`, writes the pad axes (a watcher that only
    /// asks whether the player wants the view leaves them to the orbit).
    void Update(float deltaTime, bool write = true);

    /// A view drag is held (mouse or finger off the UI) or the stick or d-pad is turning the
    /// view: the pad counts as in use even in a frame without movement.
    bool held() const { return held_; }
    /// Distance change of this frame from the wheel (positive zooms out).
    float zoom() const { return zoom_; }
    /// The fingers on the screen that are not on the UI (the orbit's drag and pinch fingers).
    const std::vector<platform::Touch>& viewTouches() const { return viewTouches_; }
    /// The axes this frame's sources give (before they are written).
    platform::Vector2 axes() const { return axes_; }

    /// True while an enabled on-screen stick takes the gamepad's right stick (work mode).
    static bool RightStickTakenByUi();

private:
    platform::Vector2 axes_;
    bool wrote_ = false;
    bool held_ = false;
    float zoom_ = 0;
    std::vector<platform::Touch> viewTouches_;
    bool mouseDrag_ = false;
    platform::Vector2 lastMouse_;
};

} // namespace Construction

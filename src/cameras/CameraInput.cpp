#include "cameras/CameraInput.h"

#include "platform/core/Instantiate.h"
#include "platform/input/AxisRegistry.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>

namespace Construction {

namespace {

// Pad axis per degree of yaw: the orbit turns xSpeed × 0.02 = 5 degrees for a full axis.
constexpr float kDegreesPerAxis = 5;

bool Pressed(const char* button) { return platform::Input::GetGamepadButton(button); }

// A sensitivity preference that is not a positive number counts as the default. The file can
// be edited by hand: a value beyond any real setting is held at the largest one, because a
// turn or zoom of that many degrees or metres would put the view at infinity.
float Sensitivity(const char* key) {
    float sensitivity = platform::PlayerPrefs::GetFloat(key, 1.0f);
    if (!(sensitivity > 0)) return 1;
    return std::min(sensitivity, CameraInput::MaxSensitivity);
}

} // namespace

bool CameraInput::RightStickTakenByUi() {
    for (auto* stick : platform::FindObjectsOfType<platform::OnScreenJoystick>())
        if (stick->inputSlot == platform::JoystickSlot::Right && stick->isActiveAndEnabled())
            return true;
    return false;
}

void CameraInput::Update(float deltaTime, bool write) {
    using platform::Input;
    using platform::Vector2;
    float sensitivity = Sensitivity(SensitivityKey);
    float pixels = DragPixelsPerAxis * static_cast<float>(platform::Screen::height()) / 1080.0f;
    if (!(pixels > 0)) pixels = DragPixelsPerAxis;

    Vector2 drag;
    held_ = false;

    // Mouse: a held button drags the view unless the UI has the pointer (it went down on a
    // control, or passes over one).
    Vector2 mouse = Input::mousePosition();
    bool button = Input::GetMouseButton(0) || Input::GetMouseButton(1);
    bool wasDragging = mouseDrag_;
    mouseDrag_ = button && !Input::IsPointerOverUi(0);
    if (mouseDrag_) {
        held_ = true;
        // The first frame only takes the position: the pointer may have jumped to the press.
        if (wasDragging) drag = drag + (mouse - lastMouse_) / pixels;
    }
    lastMouse_ = mouse;

    // Fingers that went down on a control steer the machine, not the view.
    viewTouches_.clear();
    for (int i = 0; i < Input::touchCount(); ++i) {
        platform::Touch touch = Input::GetTouch(i);
        if (!Input::IsPointerOverUi(touch.fingerId)) viewTouches_.push_back(touch);
    }
    if (!viewTouches_.empty()) held_ = true;
    if (viewTouches_.size() == 1) drag = drag + viewTouches_[0].deltaPosition / pixels;

    // Gamepad: the right stick while driving; the d-pad while the stick works the tool. The
    // UI is only looked at when the pad is touched.
    Vector2 stick(Input::GetGamepadAxis("rightx"), Input::GetGamepadAxis("righty"));
    Vector2 dpad(static_cast<float>(Pressed("dpright")) - static_cast<float>(Pressed("dpleft")),
                 static_cast<float>(Pressed("dpup")) - static_cast<float>(Pressed("dpdown")));
    Vector2 pad;
    if (stick.sqrMagnitude() > 0 || dpad.sqrMagnitude() > 0)
        pad = RightStickTakenByUi() ? dpad : stick;
    if (pad.sqrMagnitude() > 0) {
        held_ = true;
        drag = drag + pad * (StickDegreesPerSecond / kDegreesPerAxis * deltaTime);
    }

    drag = drag * sensitivity;
    if (platform::PlayerPrefs::GetInt(InvertXKey, 0) != 0) drag.x = -drag.x;
    if (platform::PlayerPrefs::GetInt(InvertYKey, 0) != 0) drag.y = -drag.y;
    axes_ = drag;

    zoom_ = 0;
    float wheel = Input::mouseScrollDelta().y;
    if (wheel != 0 && !Input::IsPointerOverUi(0)) {
        float zoomSensitivity = Sensitivity(ZoomSensitivityKey);
        // Turning the wheel away brings the camera closer.
        zoom_ = -wheel * WheelStep * zoomSensitivity;
    }

    bool moving = axes_.x != 0 || axes_.y != 0;
    if (write && (moving || wrote_)) {
        platform::AxisRegistry& registry = platform::AxisRegistry::Joystick();
        registry.SetAxis(HorizontalAxis, axes_.x);
        registry.SetAxis(VerticalAxis, axes_.y);
    }
    wrote_ = write && moving;
}

} // namespace Construction

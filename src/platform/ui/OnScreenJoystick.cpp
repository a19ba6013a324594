#include "platform/ui/OnScreenJoystick.h"

#include "platform/core/Reflect.h"
#include "platform/input/AxisRegistry.h"

#include <algorithm>

namespace platform {

GW_REFLECT(OnScreenJoystick) {
    t.Field("horizontalAxisName", &OnScreenJoystick::horizontalAxisName);
    t.Field("verticalAxisName", &OnScreenJoystick::verticalAxisName);
    t.Field("registry", &OnScreenJoystick::registry);
    t.Field("movementRange", &OnScreenJoystick::movementRange);
    t.Field("knob", &OnScreenJoystick::knob);
    t.Field("inputSlot", &OnScreenJoystick::inputSlot);
    t.Field("mode", &OnScreenJoystick::mode);
}

void OnScreenJoystick::SetAxes(const Vector2& value) {
    Vector2 clamped(std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f));
    bool changed = clamped.x != axes_.x || clamped.y != axes_.y;
    axes_ = clamped;
    if (RectTransform* knobRect = knob.get())
        knobRect->anchoredPosition = {axes_.x * movementRange, axes_.y * movementRange};
    // Written on change only, so that a scenario's or another control's value is not
    // overwritten every frame by a stick at rest.
    if (!changed) return;
    AxisRegistry& target =
        registry == AxisRegistryKind::Joystick ? AxisRegistry::Joystick() : AxisRegistry::Virtual();
    if (!horizontalAxisName.empty()) target.SetAxis(horizontalAxisName, axes_.x);
    if (!verticalAxisName.empty()) target.SetAxis(verticalAxisName, axes_.y);
}

void OnScreenJoystick::MoveTo(const PointerEventData& data) {
    float range = movementRange > 0 ? movementRange : 1;
    Vector2 offset((data.position.x - centre_.x) / data.scale,
                   (data.position.y - centre_.y) / data.scale);
    // The knob stays inside the circle of the movement range.
    float length = offset.magnitude();
    if (length > range) offset = offset * (range / length);
    SetAxes({offset.x / range, offset.y / range});
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& data) {
    if (pointer_ >= 0) return;
    pointer_ = data.pointerId;
    boundInputActive_ = false;
    auto* own = GetComponent<RectTransform>();
    centre_ = own ? own->screenRect().center() : data.position;
    // A touch pad starts at rest wherever it is touched.
    if (mode == Mode::Stick) MoveTo(data);
}

void OnScreenJoystick::OnDrag(const PointerEventData& data) {
    if (data.pointerId != pointer_) return;
    if (mode == Mode::TouchPad) {
        float range = movementRange > 0 ? movementRange : 1;
        SetAxes({data.delta.x / data.scale / range, data.delta.y / data.scale / range});
        movedThisFrame_ = true;
        return;
    }
    MoveTo(data);
}

void OnScreenJoystick::OnPointerUp(const PointerEventData& data, bool) {
    if (data.pointerId != pointer_) return;
    pointer_ = -1;
    SetAxes(Vector2::zero());
}

void OnScreenJoystick::OnPointerCancel() {
    pointer_ = -1;
    SetAxes(Vector2::zero());
}

void OnScreenJoystick::OnDisable() {
    // A stick that disappears under the finger must not leave the machine moving.
    pointer_ = -1;
    boundInputActive_ = false;
    SetAxes(Vector2::zero());
}

void OnScreenJoystick::ApplyBoundInput() {
    if (mode == Mode::TouchPad && pointer_ >= 0) {
        // A finger resting on the pad turns nothing.
        if (!movedThisFrame_) SetAxes(Vector2::zero());
        movedThisFrame_ = false;
    }
    if (pointer_ >= 0 || inputSlot == JoystickSlot::None) return;
    if (auto stick = InputBindings::Current().StickInput(inputSlot)) {
        boundInputActive_ = true;
        Vector2 value = *stick;
        // Two keys held together give a diagonal of full length, not beyond it.
        if (value.magnitude() > 1) value = value.normalized();
        SetAxes(value);
    } else if (boundInputActive_) {
        boundInputActive_ = false;
        SetAxes(Vector2::zero());
    }
}

} // namespace platform

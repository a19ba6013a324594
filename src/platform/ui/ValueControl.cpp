/*
 * Turns pointer positions and bound lever or switch input into a value within the control's range.
 * Presses and drags go through ValueAt(), which maps a screen position along the track, while
 * ApplyBoundInput() maps the bindings; both end in SetValue(), which notifies listeners of a
 * change. Pressed() records the grab offset that later drags reuse, and a held press suspends
 * bound input.
 */
#include "platform/ui/ValueControl.h"

#include "platform/core/Reflect.h"
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(ValueControl) {
    t.Field("value", &ValueControl::value);
    t.Field("direction", &ValueControl::direction);
    t.Field("handleRect", &ValueControl::handleRect);
    t.Field("onValueChanged", &ValueControl::onValueChanged);
    t.Field("leverIndex", &ValueControl::leverIndex);
    t.Field("switchIndex", &ValueControl::switchIndex);
    t.Method("SetValue", &ValueControl::SetValue);
}

float ValueControl::Constrain(float newValue) const {
    // NaN and infinity keep the current value, so SetValue() then sees no change and stays silent.
    if (!std::isfinite(newValue)) return value;
    return std::clamp(newValue, minimum(), maximum());
}

void ValueControl::SetValue(float newValue) {
    float constrained = Constrain(newValue);
    if (constrained == value) return;
    value = constrained;
    onValueChanged.Invoke(value);
}

float ValueControl::normalizedValue() const {
    float range = maximum() - minimum();
    return range > 0 ? std::clamp((value - minimum()) / range, 0.0f, 1.0f) : 0.0f;
}

Rect ValueControl::trackRect() const {
    if (RectTransform* handle = handleRect.get()) {
        if (Transform* parent = handle->transform()->parent())
            if (auto* area = parent->gameObject()->GetComponent<RectTransform>())
                return area->screenRect();
    }
    auto* own = GetComponent<RectTransform>();
    return own ? own->screenRect() : Rect{};
}

float ValueControl::ValueAt(const Vector2& screenPosition) const {
    Rect track = trackRect();
    int axis = horizontal() ? 0 : 1;
    float start = axis == 0 ? track.x : track.y;
    float length = axis == 0 ? track.width : track.height;
    float handleLength = length * handleFraction();
    float travel = length - handleLength;
    // A handle as long as its track, or an empty track, leaves nothing to travel: the value stays
    // and the division is skipped.
    if (travel <= 0) return value;
    // With a track from 100, 200 long, a 40-long handle and no grab offset, a pointer at 200 gives
    // (200 - 100 - 20) / 160 = 0.5.
    float t = (screenPosition[axis] - grabOffset_ - start - handleLength * 0.5f) / travel;
    t = std::clamp(t, 0.0f, 1.0f);
    if (reversed()) t = 1 - t;
    return minimum() + t * (maximum() - minimum());
}

void ValueControl::Pressed(const PointerEventData& data) {
    grabOffset_ = 0;
    // Grabbing the handle keeps it under the finger; elsewhere on the track the handle jumps
    // to the finger.
    if (RectTransform* handle = handleRect.get();
        handle && handle->screenRect().Contains(data.position)) {
        int axis = horizontal() ? 0 : 1;
        // Grabbed 5 pixels past its centre, the handle stores 5, which ValueAt() subtracts again.
        grabOffset_ = data.position[axis] - handle->screenRect().center()[axis];
    }
    SetValue(ValueAt(data.position));
}

void ValueControl::OnDrag(const PointerEventData& data) {
    if (!interactable || pressedBy_ != data.pointerId) return;
    SetValue(ValueAt(data.position));
}

void ValueControl::ApplyBoundInput() {
    if (!interactable || isPressed()) return;
    const InputBindings& bindings = InputBindings::Current();
    bool active = false;
    if (leverIndex >= 0) {
        if (auto lever = bindings.LeverInput(leverIndex)) {
            active = true;
            // Lever -1 gives the minimum, 0 the middle and 1 the maximum; on a 0..1 range, 0.5
            // gives 0.75.
            SetValue(minimum() + (0.5f + 0.5f * *lever) * (maximum() - minimum()));
        }
    }
    if (!active && switchIndex >= 0 && bindings.SwitchInput(switchIndex)) {
        active = true;
        SetValue(maximum());
    }
    if (active) {
        boundInputActive_ = true;
    } else if (boundInputActive_) {
        // Letting go of the key is lifting the finger.
        boundInputActive_ = false;
        onPointerUp.Invoke();
    }
}

void ValueControl::OnDisable() {
    Selectable::OnDisable();
    // Cleared without a notification, so re-enabling does not report a release for input let go
    // while disabled.
    boundInputActive_ = false;
}

} // namespace platform

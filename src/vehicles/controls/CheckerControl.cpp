/*
 * Turns a control's sliding value into an on/off GUI event. Value changes reach OnChangeValue
 * through the link attached in Awake, and lifting the finger moves the control to rest, so the off
 * event comes back by that same path.
 */
#include "vehicles/controls/CheckerControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(CheckerControl) {
    t.Field("eventTag", &CheckerControl::eventTag);
    t.Method("OnChangeValue", &CheckerControl::OnChangeValue);
    t.Method("OnPointerUp", &CheckerControl::OnPointerUp);
}

namespace {
constexpr float kOnAbove = 0.5f;
} // namespace

CheckerState CheckerControl::StateFor(float value) {
    return value > kOnAbove ? CheckerState::Check : CheckerState::None;
}

void CheckerControl::Awake() {
    link_.Attach(
        *this, "CheckerControl", kRestValue, [this](float value) { OnChangeValue(value); },
        [this] { OnPointerUp(); });
}

void CheckerControl::OnDestroy() { link_.Detach(); }

void CheckerControl::OnChangeValue(float value) {
    state = StateFor(value);
    if (onChangeState) onChangeState(state);
    // Check has the enum value 0, so the state is mapped by hand, not cast: 0.7 raises 1, while
    // 0.5 raises 0.
    ValueControlLink::Raise(eventTag, state == CheckerState::Check ? 1.0f : 0.0f);
}

void CheckerControl::OnPointerUp() { link_.Rest(kRestValue); }

} // namespace Construction

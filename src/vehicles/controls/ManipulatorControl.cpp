/*
 * Publishes a lever's position as a GUI event and keeps a three-way state beside it. Awake
 * attaches the link that delivers value changes; lifting the finger moves the control to 0.5, and
 * that change returns through OnChangeValue.
 */
#include "vehicles/controls/ManipulatorControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ManipulatorControl) {
    t.Field("eventTag", &ManipulatorControl::eventTag);
    t.Method("OnChangeValue", &ManipulatorControl::OnChangeValue);
    t.Method("OnPointerUp", &ManipulatorControl::OnPointerUp);
}

namespace {
// The dead band around the centre: a finger never holds a lever exactly still.
constexpr float kDownBelow = 0.4f;
constexpr float kUpAbove = 0.6f;
} // namespace

ManipulatorState ManipulatorControl::StateFor(float value) {
    if (value < kDownBelow) return ManipulatorState::Down;
    if (value > kUpAbove) return ManipulatorState::Up;
    return ManipulatorState::Zero;
}

void ManipulatorControl::Awake() {
    link_.Attach(
        *this, "ManipulatorControl", kRestValue, [this](float value) { OnChangeValue(value); },
        [this] { OnPointerUp(); });
}

void ManipulatorControl::OnDestroy() { link_.Detach(); }

void ManipulatorControl::OnChangeValue(float value) {
    state = StateFor(value);
    if (onChangeState) onChangeState(state);
    // Listeners get the position itself, not the state: 0.55 is Zero for the callback but is still
    // raised as 0.55.
    ValueControlLink::Raise(eventTag, value);
}

void ManipulatorControl::OnPointerUp() { link_.Rest(kRestValue); }

} // namespace Construction

#include "vehicles/controls/ManipulatorControl.h"

#include "platform/core/Reflect.h"
#include "vehicles/controls/ControlBinding.h"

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
    control_ = GetComponent<platform::ValueControl>();
    platform::ValueControl* control = control_.get();
    if (!control) {
        platform::Log::Error(GetName() + ": ManipulatorControl needs a scrollbar on its object");
        return;
    }
    // Setting up the lever is not a move of the player: nobody is told.
    control->SetValueWithoutNotify(kRestValue);
    if (!controls_detail::IsBound(control->onValueChanged.bound, gameObject(), "ManipulatorControl",
                                  "OnChangeValue"))
        valueListener_ =
            control->onValueChanged.AddListener([this](float value) { OnChangeValue(value); });
    if (!controls_detail::IsBound(control->onPointerUp, gameObject(), "ManipulatorControl",
                                  "OnPointerUp"))
        pointerUpListener_ = control->onPointerUp.AddListener([this] { OnPointerUp(); });
}

void ManipulatorControl::OnDestroy() {
    if (platform::ValueControl* control = control_.get()) {
        if (valueListener_) control->onValueChanged.RemoveListener(valueListener_);
        if (pointerUpListener_) control->onPointerUp.RemoveListener(pointerUpListener_);
    }
}

void ManipulatorControl::OnChangeValue(float value) {
    state = StateFor(value);
    if (onChangeState) onChangeState(state);
    if (GUIController* gui = controls_detail::FindGui()) gui->RaiseGuiEvent(eventTag, value);
}

void ManipulatorControl::OnPointerUp() {
    // SetValue reports only a change, so a lever already at rest tells nobody.
    if (platform::ValueControl* control = control_.get()) control->SetValue(kRestValue);
}

} // namespace Construction

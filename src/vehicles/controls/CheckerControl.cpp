#include "vehicles/controls/CheckerControl.h"

#include "platform/core/Reflect.h"
#include "vehicles/controls/ControlBinding.h"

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
    control_ = GetComponent<platform::ValueControl>();
    platform::ValueControl* control = control_.get();
    if (!control) {
        platform::Log::Error(GetName() + ": CheckerControl needs a scrollbar on its object");
        return;
    }
    // Setting up the switch is not a move of the player: nobody is told.
    control->SetValueWithoutNotify(kRestValue);
    if (!controls_detail::IsBound(control->onValueChanged.bound, gameObject(), "CheckerControl",
                                  "OnChangeValue"))
        valueListener_ =
            control->onValueChanged.AddListener([this](float value) { OnChangeValue(value); });
    if (!controls_detail::IsBound(control->onPointerUp, gameObject(), "CheckerControl",
                                  "OnPointerUp"))
        pointerUpListener_ = control->onPointerUp.AddListener([this] { OnPointerUp(); });
}

void CheckerControl::OnDestroy() {
    if (platform::ValueControl* control = control_.get()) {
        if (valueListener_) control->onValueChanged.RemoveListener(valueListener_);
        if (pointerUpListener_) control->onPointerUp.RemoveListener(pointerUpListener_);
    }
}

void CheckerControl::OnChangeValue(float value) {
    state = StateFor(value);
    if (onChangeState) onChangeState(state);
    if (GUIController* gui = controls_detail::FindGui())
        gui->RaiseGuiEvent(eventTag, state == CheckerState::Check ? 1.0f : 0.0f);
}

void CheckerControl::OnPointerUp() {
    // SetValue reports only a change, so a switch already off tells nobody.
    if (platform::ValueControl* control = control_.get()) control->SetValue(kRestValue);
}

} // namespace Construction

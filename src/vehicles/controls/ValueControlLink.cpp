/*
 * Ties a lever or switch component to the value control on its object and remembers the listeners
 * it added. The owner calls Attach first, Rest whenever the finger lifts, and Detach when it is
 * destroyed. Raise uses no state of the link and only forwards a tagged value to the screen
 * manager.
 */
#include "vehicles/controls/ValueControlLink.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/ui/ValueControl.h"
#include "vehicles/controls/ControlBinding.h"

namespace Construction {

void ValueControlLink::Attach(platform::Behaviour& owner, std::string_view component,
                              float restValue, std::function<void(float)> onValue,
                              std::function<void()> onPointerUp) {
    control_ = owner.GetComponent<platform::ValueControl>();
    platform::ValueControl* control = control_.get();
    if (!control) {
        platform::Log::Error(owner.GetName() + ": " + std::string(component) +
                             " needs a scrollbar on its object");
        // With control_ empty, later calls to Rest and Detach do nothing, so the owner needs no
        // check of its own.
        return;
    }
    // Setting up the control is not a move of the player: nobody is told.
    control->SetValueWithoutNotify(restValue);
    // The two notifications are checked separately, so scene data may bind one and leave the other
    // to code. Subscribing a bound one as well would run the owner's handler twice per change.
    if (!controls_detail::IsBound(control->onValueChanged.bound, owner.gameObject(), component,
                                  "OnChangeValue"))
        valueListener_ = control->onValueChanged.AddListener(std::move(onValue));
    if (!controls_detail::IsBound(control->onPointerUp, owner.gameObject(), component,
                                  "OnPointerUp"))
        pointerUpListener_ = control->onPointerUp.AddListener(std::move(onPointerUp));
}

void ValueControlLink::Detach() {
    if (platform::ValueControl* control = control_.get()) {
        if (valueListener_) control->onValueChanged.RemoveListener(valueListener_);
        if (pointerUpListener_) control->onPointerUp.RemoveListener(pointerUpListener_);
    }
}

void ValueControlLink::Rest(float restValue) {
    // SetValue reports only a change, so a control already at rest tells nobody.
    if (platform::ValueControl* control = control_.get()) control->SetValue(restValue);
}

void ValueControlLink::Raise(const std::string& eventTag, float value) {
    // Without a screen manager the event is dropped.
    if (GUIController* gui = controls_detail::FindGui()) gui->RaiseGuiEvent(eventTag, value);
}

} // namespace Construction

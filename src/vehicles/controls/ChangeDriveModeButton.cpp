/*
 * Passes clicks on this object's button to the vehicle controller as a request to switch the
 * driving mode. Start keeps the listener id so that OnDestroy can remove exactly that listener.
 */
#include "vehicles/controls/ChangeDriveModeButton.h"

#include "platform/core/Reflect.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ChangeDriveModeButton) {}

void ChangeDriveModeButton::Start() {
    button_ = GetComponent<platform::Button>();
    if (platform::Button* button = button_.get())
        listener_ = button->onClick.AddListener([this] { Click(); });
}

void ChangeDriveModeButton::OnDestroy() {
    if (platform::Button* button = button_.get(); button && listener_)
        button->onClick.RemoveListener(listener_);
}

// The controller is looked up on each click; without one the click does nothing.
void ChangeDriveModeButton::Click() {
    if (CarController* cars = CarController::Find()) cars->SwitchDrivingMode();
}

} // namespace Construction

/*
 * Gives a screen button and a switch key the same effect on the wheel. Start finds the wheel and
 * hooks Click to the button; Update turns a key press into a press of that button, and Click does
 * the actual switching.
 */
#include "machines/bucket_wheel/ToggleButtonOnDigger.h"

#include "materials/scoops/KDMScoopControl.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Construction {

GW_REFLECT(ToggleButtonOnDigger) {
    t.Field("isOn", &ToggleButtonOnDigger::isOn);
    t.Field("switchIndex", &ToggleButtonOnDigger::switchIndex);
    t.Method("Click", &ToggleButtonOnDigger::Click);
}

void ToggleButtonOnDigger::Start() {
    scoopControl = platform::FindObjectOfType<KDMScoopControl>();
    button = GetComponent<platform::Button>();
    // Without a button there is nothing to hook up; Update and Click test the pointer again
    // because they can still be called.
    if (!button) {
        platform::Log::Error(GetName() + ": ToggleButtonOnDigger needs a Button on its object");
        return;
    }
    button->onClick.AddListener(this, &ToggleButtonOnDigger::Click);
}

void ToggleButtonOnDigger::Update() {
    // The key clicks once per press, not once per frame it is held.
    const bool held =
        switchIndex >= 0 && platform::InputBindings::Current().SwitchInput(switchIndex);
    // Only the change from released to held counts, so a key held for 30 frames presses once.
    if (held && !switchHeld_ && button) button->Press();
    switchHeld_ = held;
}

void ToggleButtonOnDigger::Click() {
    if (scoopControl) scoopControl->isScoopActive = !isOn;
    if (auto* image = button ? button->GetComponent<platform::Image>() : nullptr)
        image->color = isOn ? platform::Color(0.5f, 0.5f, 0.5f, 1) : platform::Color(1, 1, 1, 1);
    // Flipped last, because the lines above read the old state: from off, the wheel is set active
    // and the image turns white.
    isOn = !isOn;
}

} // namespace Construction

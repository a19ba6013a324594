/*
 * Holds an on/off value that a release over the control flips; listeners hear of it at once, while
 * the mark follows at the next UpdateGraphic.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Toggle) {
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    // Stored before the event, so a listener reading isOn sees the new value.
    isOn = value;
    onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* mark = graphic.get(); mark && mark->enabled() != isOn) mark->SetEnabled(isOn);
}

void Toggle::Released(const PointerEventData&, bool inside) {
    if (inside && isActiveAndEnabled()) SetIsOn(!isOn);
}

} // namespace platform

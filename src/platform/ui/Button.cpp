#include "platform/ui/Button.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Button) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::Released(const PointerEventData&, bool inside) {
    if (inside && isActiveAndEnabled()) onClick.Invoke();
}

} // namespace platform

/*
 * Tracks which pointer holds the control and picks the tint from that state. A press counts only
 * while the control is interactable and not already held; it runs the control's own Pressed first,
 * then the listeners, and the matching release does the same with Released. Cancelling or
 * disabling drops the press without calling either.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("highlightedColor", &Selectable::highlightedColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("onPointerDown", &Selectable::onPointerDown);
    t.Field("onPointerUp", &Selectable::onPointerUp);
    t.Method("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    if (!interactable || isPressed()) return;
    pressedBy_ = data.pointerId;
    Pressed(data);
    onPointerDown.Invoke();
}

void Selectable::OnPointerUp(const PointerEventData& data, bool inside) {
    if (pressedBy_ != data.pointerId) return;
    // Cleared first, so isPressed is already false inside Released and the listeners.
    pressedBy_ = -1;
    // A control switched off while pressed only forgets the press.
    if (!interactable) return;
    Released(data, inside);
    onPointerUp.Invoke();
}

void Selectable::OnPointerCancel() { pressedBy_ = -1; }

void Selectable::OnDisable() {
    pressedBy_ = -1;
    highlighted_ = false;
}

void Selectable::UpdateTint() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic) graphic = GetComponent<Graphic>();
    if (!graphic) return;
    // The order sets the priority: disabled outranks pressed, and pressed outranks highlighted.
    if (!interactable)
        graphic->SetTint(disabledColor);
    else if (isPressed())
        graphic->SetTint(pressedColor);
    else if (highlighted_)
        graphic->SetTint(highlightedColor);
    else
        graphic->SetTint(normalColor);
}

} // namespace platform

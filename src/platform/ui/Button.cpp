/*
 * Turns a pointer release inside the button, or a call to Press, into a click: the shared feedback
 * runs first, then the button's own onClick listeners.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Button) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

namespace {
std::function<void()>& ClickFeedback() {
    static std::function<void()> feedback;
    return feedback;
}
void Clicked(EventList& onClick) {
    if (ClickFeedback()) ClickFeedback()();
    onClick.Invoke();
}
} // namespace

// One callback serves all buttons; an empty function switches the feedback off.
void Button::SetClickFeedback(std::function<void()> feedback) {
    ClickFeedback() = std::move(feedback);
}

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    Clicked(onClick);
}

void Button::Released(const PointerEventData&, bool inside) {
    if (inside && isActiveAndEnabled()) Clicked(onClick);
}

} // namespace platform

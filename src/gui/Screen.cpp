/*
 * Switches a page's canvases together and answers the back action for it. GUIController drives it
 * through Show, Hide and OnBack, and asks IsShown, which reads the canvases themselves, so no
 * separate flag can drift out of step.
 */
#include "gui/Screen.h"

#include "gui/GUIController.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Screen) {
    t.Field("canvases", &Screen::canvases);
    t.Field("screenPauseGame", &Screen::screenPauseGame);
    t.Field("popups", &Screen::popups);
    t.Field("onBack", &Screen::onBack);
    t.Method("Show", &Screen::Show);
    t.Method("Hide", &Screen::Hide);
}

void Screen::Init(GUIController* guiController) { controller = guiController; }

void Screen::Show() {
    for (const auto& canvas : canvases)
        if (platform::GameObject* object = canvas.get()) object->SetActive(true);
    OnShow();
}

bool Screen::IsShown() const {
    for (const auto& canvas : canvases)
        if (platform::GameObject* object = canvas.get(); object && object->activeInHierarchy())
            return true;
    return false;
}

bool Screen::OnBack() {
    // Walks from the end: with two dialogs open, the first back closes the one listed later, the
    // second closes the other, and the third reaches onBack.
    for (auto popup = popups.rbegin(); popup != popups.rend(); ++popup)
        if (platform::GameObject* object = popup->get(); object && object->activeInHierarchy()) {
            object->SetActive(false);
            return true;
        }
    if (onBack.GetPersistentEventCount() == 0) return false;
    onBack.Invoke();
    return true;
}

void Screen::Hide() {
    for (const auto& canvas : canvases)
        if (platform::GameObject* object = canvas.get()) object->SetActive(false);
}

} // namespace Construction

/*
 * Shows and hides a screen by switching the objects in its canvases list on or off, skipping
 * references that are empty.
 */
#include "ui/Screen.h"

#include "platform/core/Reflect.h"
#include "ui/GUIController.h"

namespace Construction {

GW_REFLECT(Screen) {
    t.Field("canvases", &Screen::canvases);
    t.Field("screenPauseGame", &Screen::screenPauseGame);
    t.Method("Show", &Screen::Show);
    t.Method("Hide", &Screen::Hide);
}

void Screen::Init(GUIController* guiController) { controller = guiController; }

void Screen::Show() {
    for (const auto& canvas : canvases)
        if (platform::GameObject* object = canvas.get()) object->SetActive(true);
    // Runs last, so an override finds the canvases already active.
    OnShow();
}

void Screen::Hide() {
    for (const auto& canvas : canvases)
        if (platform::GameObject* object = canvas.get()) object->SetActive(false);
}

} // namespace Construction

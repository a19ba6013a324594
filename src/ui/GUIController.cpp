#include "ui/GUIController.h"

#include "platform/audio/Audio.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace Construction {

GW_REFLECT(GUIController) {
    t.Field("screens", &GUIController::screens);
    t.Method("ShowScreenByName", &GUIController::ShowScreenByName);
    t.Method("HideAllScreens", &GUIController::HideAllScreens);
    t.Method("RestoreScreen", &GUIController::RestoreScreen);
    t.Method("PauseGame", &GUIController::PauseGame);
    t.Method("ResumeGame", &GUIController::ResumeGame);
}

void GUIController::Awake() {
    // Screens on inactive objects are not found here; the scene lists them itself.
    for (Screen* screen : platform::FindObjectsOfType<Screen>()) {
        bool known = std::any_of(screens.begin(), screens.end(),
                                 [screen](const auto& entry) { return entry.get() == screen; });
        if (!known) screens.emplace_back(screen);
    }
}

void GUIController::RemoveScreen(Screen* screen) {
    auto found = std::find_if(screens.begin(), screens.end(),
                              [screen](const auto& entry) { return entry.get() == screen; });
    if (found != screens.end()) screens.erase(found);
}

void GUIController::showScreen(Screen* screen) {
    if (!screen) return;
    bool known = std::any_of(screens.begin(), screens.end(),
                             [screen](const auto& entry) { return entry.get() == screen; });
    if (known) ShowNow(screen);
}

void GUIController::ShowScreenByName(const std::string& objectName) {
    for (const auto& entry : screens) {
        Screen* screen = entry.get();
        if (screen && screen->gameObject()->name == objectName) {
            ShowNow(screen);
            return;
        }
    }
    platform::Log::Error("Not found screen " + objectName + " to show");
}

void GUIController::ShowNow(Screen* screen) {
    HideAllScreens();
    screen->Show();
    lastActiveScreen = activeScreen;
    activeScreen = screen;
    if (screen->IsPuasedGame()) PauseGame();
}

void GUIController::HideAllScreens() {
    if (Screen* active = activeScreen.get(); active && active->IsPuasedGame()) ResumeGame();
    // A screen may hide another from its own Hide; go by a copy of the list.
    auto all = screens;
    for (const auto& entry : all)
        if (Screen* screen = entry.get()) screen->Hide();
}

void GUIController::RestoreScreen() {
    if (Screen* previous = lastActiveScreen.get()) ShowNow(previous);
}

void GUIController::PauseGame() {
    platform::Time::SetTimeScale(0);
    platform::Audio::SetPaused(true);
}

void GUIController::ResumeGame() {
    platform::Time::SetTimeScale(1);
    platform::Audio::SetPaused(false);
}

void GUIController::RaiseGuiEvent(const std::string& tag, float value) {
    auto entry = guiEvents.find(tag);
    if (entry == guiEvents.end()) return;
    // Listeners may add or remove listeners of this tag; the list keeps its own copy while
    // it calls them, so a copy of the entry is not needed.
    entry->second.Invoke(value);
}

} // namespace Construction

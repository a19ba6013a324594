#include "gui/GUIController.h"

#include "platform/audio/Audio.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/BackAction.h"
#include "platform/input/Input.h"

namespace Construction {

GW_REFLECT(GUIController) {
    t.Field("screens", &GUIController::screens);
    t.Field("backScreen", &GUIController::backScreen);
    t.Method("ShowScreenByName", &GUIController::ShowScreenByName);
    t.Method("HideAllScreens", &GUIController::HideAllScreens);
    t.Method("RestoreScreen", &GUIController::RestoreScreen);
    t.Method("ReturnToPrevious", &GUIController::ReturnToPrevious);
    t.Method("Back", &GUIController::Back);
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
    platform::Ref<GUIController> self(this);
    backSubscription_ = platform::BackAction().Add([self] {
        if (GUIController* gui = self.get()) gui->Back();
    });
}

void GUIController::OnDestroy() {
    platform::BackAction().Remove(backSubscription_);
    // Time and sound are global: a pause left by this scene's screens would freeze the next
    // scene (its mission controller waits on game time before it starts the contract).
    if (pausedGame_) ResumeGame();
}

void GUIController::Update() {
    // Gamepad buttons are read as held states; back acts on the press only. B and Back work
    // the machine on the drive screens, so there Start alone goes back (to the pause screen).
    Screen* shown = ShownScreen();
    bool padButtonsAreControls = shown && shown->PadBackButtonsAreControls();
    bool backHeld =
        platform::Input::GetGamepadButton("b") || platform::Input::GetGamepadButton("back");
    bool startHeld = platform::Input::GetGamepadButton("start");
    bool pressed = (backHeld && !padBackHeld_ && !padButtonsAreControls) ||
                   (startHeld && !padStartHeld_ &&
                    (!shown || padButtonsAreControls || shown == backScreen.get()));
    padBackHeld_ = backHeld;
    padStartHeld_ = startHeld;
    if (pressed) Back();
}

Screen* GUIController::ShownScreen() const {
    if (Screen* active = activeScreen.get()) return active->IsShown() ? active : nullptr;
    // Before anything is shown through here, the screen the scene opens with is on show.
    for (const auto& entry : screens)
        if (Screen* screen = entry.get(); screen && screen->IsShown()) return screen;
    return nullptr;
}

void GUIController::Back() {
    if (Screen* shown = ShownScreen()) {
        shown->OnBack();
        return;
    }
    if (Screen* fallback = backScreen.get()) showScreen(fallback);
}

void GUIController::ReturnToPrevious() {
    if (previousWasShown_) {
        RestoreScreen();
        return;
    }
    HideAllScreens();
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

Screen* GUIController::FindPauseMenu() const {
    for (const auto& entry : screens)
        if (Screen* screen = entry.get(); screen && screen->IsPauseMenu()) return screen;
    return nullptr;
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
    Screen* shown = ShownScreen();
    previousWasShown_ = shown != nullptr;
    HideAllScreens();
    screen->Show();
    // Before anything was shown through here, the screen the scene opened with is the one
    // to come back to (the start screen, for a page opened from it).
    lastActiveScreen = activeScreen.get() ? activeScreen.get() : shown;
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
    pausedGame_ = true;
    platform::Time::SetTimeScale(0);
    platform::Audio::SetPaused(true);
}

void GUIController::ResumeGame() {
    pausedGame_ = false;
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

#pragma once

#include "base/Singleton.h"
#include "gui/Screen.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Construction {

/// The scene's screen manager: shows one screen at a time, pauses game time and audio while
/// a pausing screen is active, remembers the previous screen, and carries the GUI events
/// (float values published under string tags by the on-screen controls). It also routes the
/// back action (Escape, the gamepad's B, Back and Start) to the screen on show.
class GUIController : public Singleton<GUIController> {
    GW_OBJECT(GUIController, Singleton<GUIController>)
public:
    /// A tag's listeners: called in the order added; a listener is its owner and operation,
    /// and may be present more than once.
    using FloatCallbackList = platform::Event<float>;

    std::vector<platform::Ref<Screen>> screens; ///< in search order; editor-set ones first
    platform::Ref<Screen> activeScreen;
    platform::Ref<Screen> lastActiveScreen;
    std::map<std::string, FloatCallbackList> guiEvents;
    /// Editor-set, may be unset: the screen back shows while no screen is on show (the game
    /// scene's pause screen).
    platform::Ref<Screen> backScreen;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void AddScreen(Screen* newScreen) { screens.emplace_back(newScreen); }
    void RemoveScreen(Screen* screen);
    /// Shows that screen if it is one of this manager's; otherwise does nothing.
    void showScreen(Screen* screen);
    /// Shows the first screen whose object is called objectName: the form of showScreen
    /// that scene data (a button's bound call) can name. Logs an error when there is none.
    void ShowScreenByName(const std::string& objectName);
    /// Shows the first screen that is a T; logs an error and changes nothing when none is.
    template <class T> void showScreen();
    template <class T> Screen* FindScreen() const { return FindScreenWithCast<T>(); }
    template <class T> T* FindScreenWithCast() const;
    /// True when the first screen that is a T is the active one.
    template <class T> bool isActiveScreen() const;
    /// The first screen that is the pause page (see Screen::IsPauseMenu), or null.
    Screen* FindPauseMenu() const;
    /// Hides every screen; resumes the game if the active screen paused it. The active and
    /// last screens stay named.
    void HideAllScreens();
    /// Shows the screen that was active before the current one, if any.
    void RestoreScreen();
    /// Leaves the active screen for what was on show before it: the previous screen, or no
    /// screen at all when none was on show (the game goes on).
    void ReturnToPrevious();
    /// What ReturnToPrevious goes back to: a page shown over another (the settings over the
    /// pause page) keeps it and puts it back when it closes, so that the page below still
    /// returns where it came from.
    struct History {
        platform::Ref<Screen> previous;
        bool previousWasShown = false;
    };
    History history() const { return {lastActiveScreen, previousWasShown_}; }
    void RestoreHistory(const History& saved) {
        lastActiveScreen = saved.previous;
        previousWasShown_ = saved.previousWasShown;
    }
    /// The back action: the screen on show decides (see Screen::OnBack); with no screen on
    /// show, backScreen is shown.
    void Back();
    void PauseGame();
    void ResumeGame();

    template <class T, class M> void AddEventListener(const std::string& tag, T* owner, M method);
    template <class T, class M>
    void RemoveEventListener(const std::string& tag, T* owner, M method);
    void RaiseGuiEvent(const std::string& tag, float value);

private:
    void ShowNow(Screen* screen);
    /// The active screen while it is on show; before any screen was shown, the first of the
    /// list that is on show; or null.
    Screen* ShownScreen() const;
    bool previousWasShown_ = false;
    bool pausedGame_ = false; ///< this manager's PauseGame is in force
    int backSubscription_ = 0;
    bool padBackHeld_ = false;
    bool padStartHeld_ = false;
};

template <class T> T* GUIController::FindScreenWithCast() const {
    for (const auto& entry : screens)
        if (T* screen = dynamic_cast<T*>(entry.get())) return screen;
    return nullptr;
}

template <class T> void GUIController::showScreen() {
    if (T* screen = FindScreenWithCast<T>()) {
        ShowNow(screen);
        return;
    }
    platform::Log::Error("Not found screen " + T::StaticType().name + " to show");
}

template <class T> bool GUIController::isActiveScreen() const {
    T* screen = FindScreenWithCast<T>();
    return screen && activeScreen.get() == screen;
}

template <class T, class M>
void GUIController::AddEventListener(const std::string& tag, T* owner, M method) {
    guiEvents[tag].Add(owner, method);
}

template <class T, class M>
void GUIController::RemoveEventListener(const std::string& tag, T* owner, M method) {
    auto entry = guiEvents.find(tag);
    if (entry == guiEvents.end()) return;
    // An entry of exactly this one listener goes away entirely; otherwise the last copy of
    // the listener is taken out, and an entry without it stays as it is.
    if (entry->second.Remove(owner, method) && !entry->second.HasSubscribers())
        guiEvents.erase(entry);
}

} // namespace Construction

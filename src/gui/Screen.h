#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace Construction {

class GUIController;

/// Base of every full-screen page: a set of canvases switched on and off together, and
/// whether showing the page pauses the game.
class Screen : public platform::Behaviour {
    GW_OBJECT(Screen, platform::Behaviour)
public:
    std::vector<platform::Ref<platform::GameObject>> canvases; ///< switched by Show and Hide
    bool screenPauseGame = false;
    platform::Ref<GUIController> controller;
    /// Dialogs opened on this screen (objects switched on over it). Back closes the open one
    /// listed last before it does anything else.
    std::vector<platform::Ref<platform::GameObject>> popups;
    /// What back does on this screen once no dialog of it is open (scene data; empty: back
    /// does nothing here unless the screen's type decides otherwise).
    platform::EventList onBack;

    bool IsPuasedGame() const { return screenPauseGame; }
    /// True while one of its canvases is switched on in the scene (a screen can stay the
    /// manager's active screen after everything was hidden).
    bool IsShown() const;

    virtual void Init(GUIController* guiController);
    /// Called at the end of every Show.
    virtual void OnShow() {}
    /// The back action (Escape, the gamepad's B or Back) while this screen is on show: closes
    /// its last open dialog, else runs onBack. True when back did something here.
    virtual bool OnBack();
    /// True when the gamepad's B and Back buttons work the machine on this screen; back then
    /// comes from Escape and the gamepad's Start only.
    virtual bool PadBackButtonsAreControls() const { return false; }
    /// True for the game's pause page, the page back leads to from the driving screens.
    virtual bool IsPauseMenu() const { return false; }

    /// Switches every canvas on, in list order, then calls OnShow.
    void Show();
    /// Switches every canvas off, in list order.
    void Hide();
};

} // namespace Construction

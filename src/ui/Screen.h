#pragma once

#include "platform/core/Behaviour.h"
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

    bool IsPuasedGame() const { return screenPauseGame; }

    virtual void Init(GUIController* guiController);
    /// Called at the end of every Show.
    virtual void OnShow() {}

    /// Switches every canvas on, in list order, then calls OnShow.
    void Show();
    /// Switches every canvas off, in list order.
    void Hide();
};

} // namespace Construction

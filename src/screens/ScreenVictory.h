#pragma once

#include "gui/Screen.h"

namespace Construction {

/// Shown when a mission that is not the contract's last one is won.
class ScreenVictory : public Screen {
    GW_OBJECT(ScreenVictory, Screen)
public:
    /// The success jingle.
    void OnShow() override;
    /// Interstitial first for a mission with a vehicle, then the menu.
    void OnMenuClick();
    /// Interstitial first for a mission with a vehicle, then the next mission's briefing.
    void OnNextClick();
};

} // namespace Construction

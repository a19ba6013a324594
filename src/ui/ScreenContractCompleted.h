#pragma once

#include "ui/Screen.h"

#include <functional>

namespace Construction {

/// Shown when the contract's last mission is won; leaving it finishes the contract.
class ScreenContractCompleted : public Screen {
    GW_OBJECT(ScreenContractCompleted, Screen)
public:
    std::function<void()> onClick;

    /// The success jingle.
    void OnShow() override;
    void SetClickAction(std::function<void()> action) { onClick = std::move(action); }
    /// Interstitial, the menu, then the stored continuation (once).
    void OnMenuClick();
};

} // namespace Construction

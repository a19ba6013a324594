#pragma once

#include "gui/Screen.h"
#include "platform/ui/Text.h"
#include "profile/ContractsConfig.h"

#include <functional>
#include <string>

namespace Construction {

/// Shown when the contract's last mission is won; leaving it finishes the contract. It tells
/// what finishing pays, the money the player will have, and which contract it opens.
class ScreenContractCompleted : public Screen {
    GW_OBJECT(ScreenContractCompleted, Screen)
public:
    std::function<void()> onClick;
    platform::Ref<platform::Text> rewardText;       ///< may be unset
    platform::Ref<platform::Text> moneyText;        ///< may be unset
    platform::Ref<platform::Text> unlockText;       ///< may be unset
    platform::Ref<ContractsConfig> contractsConfig; ///< names the contract that opens

    void SetClickAction(std::function<void()> action) { onClick = std::move(action); }
    /// Plays the success jingle and fills in the reward, the money after it and what it unlocks.
    void OnShow() override;
    /// Interstitial, the menu, then the stored continuation (once).
    void OnMenuClick();

    /// The texts shown, for the contract being finished (empty when there is none).
    struct Summary {
        std::string reward;
        std::string money;
        std::string unlocked;
    };
    Summary Summarise() const;
};

} // namespace Construction

#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/ContractsConfig.h"
#include "screens/menus/AnimatedScore.h"

#include <string>

namespace Construction {

class MissionsGUI;
class PopupUI;

/// The contract list: one button per contract, built on its first frame. Opening a contract
/// shows its missions, or the pop-up of needed vehicles while the player lacks some.
class ContractsGUI : public platform::Behaviour {
    GW_OBJECT(ContractsGUI, platform::Behaviour)
public:
    platform::Ref<platform::Template> contractButtonTemplate; ///< carries a ContractButton
    platform::Ref<ContractsConfig> contractsConfig;
    platform::Ref<platform::GameObject> missionsMenu; ///< may be unset
    platform::Ref<MissionsGUI> missionsGuiControl;    ///< may be unset
    platform::Ref<PopupUI> popupUI;                   ///< may be unset
    platform::Ref<platform::GameObject>
        messageDialog;                         ///< says why a contract is locked; may be unset
    platform::Ref<platform::Text> messageText; ///< the dialog's text; may be unset

    platform::Ref<AnimatedScore> cashText; ///< the money counter of the page; may be unset

    void Start() override;

    void GenerateContracts();
    void OpenContract(const ContractConfig& contractConfig);
    void ShowPopup(const ContractConfig& contractConfig);
    /// Pressing a locked contract: the dialog says which contract to finish to open it.
    void ShowLockedReason(const ContractConfig& contractConfig);
    /// That reason: finishing a contract opens the one numbered after it.
    std::string LockedReason(const ContractConfig& contractConfig) const;
    /// True when the player owns every vehicle the contract needs (also for none).
    bool IsAllCarsExist(const ContractConfig& contractConfig) const;
};

} // namespace Construction

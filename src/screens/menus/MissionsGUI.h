#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/CarsConfig.h"
#include "profile/ContractConfig.h"

#include <string>
#include <vector>

namespace Construction {

/// A contract's mission list: one button per mission, rebuilt each time a contract is
/// opened. Choosing a mission hands it to the mission controller and loads the game scene.
class MissionsGUI : public platform::Behaviour {
    GW_OBJECT(MissionsGUI, platform::Behaviour)
public:
    platform::Ref<platform::Template> missionButtonTemplate; ///< carries a MissionButton
    platform::Ref<CarsConfig> carsConfig;
    /// Shown instead of loading when the contract cannot be played (it has no contract
    /// template); may be unset.
    platform::Ref<platform::GameObject> unavailableNotice;
    platform::Ref<platform::GameObject>
        messageDialog;                         ///< says why a mission is locked; may be unset
    platform::Ref<platform::Text> messageText; ///< the dialog's text; may be unset

    ContractConfig contractInfo;
    std::vector<platform::Ref<platform::GameObject>> missionButtons;

    void Init(const ContractConfig& contract);
    void GenerateMissions();
    void LoadMission(int index);
    /// Pressing a locked mission: the dialog says which mission to finish first (missions
    /// open one after another as each is won).
    void ShowLockedReason(int index);
    /// The picture of the first vehicle entry of that type, or empty.
    std::string GetCarSprite(CarType carType) const;
};

} // namespace Construction

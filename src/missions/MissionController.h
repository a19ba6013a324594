#pragma once

#include "base/Singleton.h"
#include "missions/Contract.h"
#include "platform/core/Asset.h"
#include "profile/PlayerProfile.h"

namespace Construction {

/// The game scene's manager of the contract being played: instantiates the chosen contract
/// shortly after the scene starts, is the entry point of the in-mission screens and failure
/// triggers, and pays a contract's reward on its first completion.
class MissionController : public Singleton<MissionController> {
    GW_OBJECT(MissionController, Singleton<MissionController>)
public:
    /// The contract template chosen in the menu; kept across scene loads.
    static inline platform::Template* selectContractTemplate = nullptr;
    /// The chosen mission index, 0-based.
    static inline int selectMissionIndex = 0;
    static constexpr float START_DELAY = 0.2f; ///< s, scene start to contract instantiation

    platform::Ref<Contract> currentContract;

    Contract* CurrentContract() const { return currentContract.get(); }
    /// What finishing the current contract pays: its reward the first time, nothing once the
    /// profile records it finished (or with no contract).
    int RewardDue() const {
        Contract* contract = currentContract.get();
        if (!contract) return 0;
        ContractData* record = PlayerProfile::Instance()->GetContractData(contract->Id());
        return record && record->finished ? 0 : contract->Reward();
    }
    Mission* CurrentMission() const;
    platform::Transform* CurrentTarget() const;

    void Start() override;
    void StartContract(platform::Template* contractTemplate, int missionIndex);
    /// Restarts the current mission from a fresh copy of the contract.
    void ReplayMission();
    /// The replay the player chose over the auto-complete offer: the replayed mission starts
    /// without offering the skip again.
    void ReplayMissionWithoutOffer();
    /// True once after ReplayMissionWithoutOffer: the mission starting now is that replay.
    bool TakeOfferDeclined();
    void StartNextMission();
    void ForceCompleteMission();
    void StartLastMission();
    void FailMission();
    /// The contract-finished handler: the reward on the first completion only.
    void OnFinishContract();

private:
    platform::Routine StartAfterDelay();
    platform::Routine StartNextFrame(platform::Ref<Contract> copy, int missionIndex);
    void DestroyCurrent();
    void Replay(bool offerAgain);

    /// The copy made by StartContract whose mission starts next frame; until then its mission
    /// index is still -1.
    platform::Ref<Contract> startingContract_;
    bool offerDeclined_ = false;
};

} // namespace Construction

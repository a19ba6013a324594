#include "missions/MissionController.h"

#include "gui/GUIController.h"
#include "missions/MissionPages.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

#include <utility>

namespace Construction {

GW_REFLECT(MissionController) {
    t.Method("ReplayMission", &MissionController::ReplayMission);
    t.Method("ReplayMissionWithoutOffer", &MissionController::ReplayMissionWithoutOffer);
    t.Method("StartNextMission", &MissionController::StartNextMission);
    t.Method("ForceCompleteMission", &MissionController::ForceCompleteMission);
    t.Method("StartLastMission", &MissionController::StartLastMission);
    t.Method("FailMission", &MissionController::FailMission);
}

Mission* MissionController::CurrentMission() const {
    return currentContract ? currentContract->CurrentMission() : nullptr;
}

platform::Transform* MissionController::CurrentTarget() const {
    Mission* mission = CurrentMission();
    Task* task = mission ? mission->CurrentTask() : nullptr;
    return task ? task->TargetPoint() : nullptr;
}

void MissionController::Start() {
    platform::Log::Info("Mission controller started!");
    StartCoroutine(StartAfterDelay());
}

platform::Routine MissionController::StartAfterDelay() {
    co_await platform::WaitForSeconds(START_DELAY);
    StartContract(selectContractTemplate, selectMissionIndex);
}

platform::Routine MissionController::StartNextFrame(platform::Ref<Contract> copy,
                                                    int missionIndex) {
    co_await platform::NextFrame();
    // Only the copy this start was made for: a later StartContract has its own routine.
    if (!currentContract || currentContract != copy) co_return;
    startingContract_.Reset();
    currentContract->StartMission(missionIndex, [this]() { OnFinishContract(); });
}

void MissionController::DestroyCurrent() {
    if (!currentContract) return;
    platform::GameObject* object = currentContract->gameObject();
    // Switched off now, so that the hidden map objects come back before the new copy hides
    // them again; the object itself goes at the end of the frame.
    object->SetActive(false);
    platform::Destroy(object);
    currentContract.Reset();
}

void MissionController::StartContract(platform::Template* contractTemplate, int missionIndex) {
    if (currentContract && contractTemplate) DestroyCurrent();
    if (contractTemplate) {
        platform::GameObject* copy = platform::Instantiate(*contractTemplate);
        if (!copy) return;
        copy->transform()->SetParent(transform(), true);
        currentContract = copy->GetComponent<Contract>();
        if (!currentContract) {
            platform::Log::Error("The contract template has no Contract at its root");
            platform::Destroy(copy);
            return;
        }
        startingContract_ = currentContract;
        StartCoroutine(StartNextFrame(currentContract, missionIndex));
        return;
    }
    Contract* own = nullptr;
    for (platform::Transform* child : transform()->children())
        if ((own = child->gameObject()->GetComponent<Contract>())) break;
    currentContract = own;
    if (own) own->StartMission(missionIndex, [this]() { OnFinishContract(); });
}

void MissionController::ReplayMission() { Replay(true); }

void MissionController::ReplayMissionWithoutOffer() { Replay(false); }

void MissionController::Replay(bool offerAgain) {
    if (!currentContract) return;
    // A fresh copy is already on its way (two presses within one frame): its mission index is
    // not set until next frame, and replaying it would start the contract's last mission.
    if (startingContract_ && startingContract_ == currentContract) {
        platform::Log::Info("Replay already on its way");
        return;
    }
    offerDeclined_ = !offerAgain;
    currentContract->ForceInterruptContract();
    StartContract(selectContractTemplate, currentContract->CurrentMissionIndex());
}

bool MissionController::TakeOfferDeclined() { return std::exchange(offerDeclined_, false); }

void MissionController::StartNextMission() {
    if (currentContract) currentContract->StartNextMission();
}

void MissionController::ForceCompleteMission() {
    if (currentContract) currentContract->ForceCompleteMission();
}

void MissionController::StartLastMission() {
    if (currentContract) currentContract->StartLastMission();
}

void MissionController::FailMission() {
    PlayerProfile::Instance()->FailMission(true);
    GUIController* gui = GUIController::Instance();
    if (const auto& missionLost = MissionPages::Handlers().missionLost) missionLost(*gui);
}

void MissionController::OnFinishContract() {
    if (!currentContract) return;
    PlayerProfile* profile = PlayerProfile::Instance();
    const int contractId = currentContract->Id();
    ContractData* record = profile->GetContractData(contractId);
    if (record && record->finished) {
        platform::Log::Info("Contract finished one again!");
    } else {
        // The reward and the finish reach the file in one save, so the profile keeps both or
        // neither: a crash between two saves would leave the reward paid on an unfinished
        // contract, and finishing it again would pay a second time. Subscribers still see
        // the money change before the finish is recorded.
        profile->ChangeMoney(currentContract->Reward(), false);
        profile->FinishContract(contractId, true);
        platform::Log::Info("Contract finished for the first time!");
    }
    DestroyCurrent();
}

} // namespace Construction

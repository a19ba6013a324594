/*
 * Runs the missions found among the object's children one after another. StartMission picks one,
 * switches all of them off and hands the briefing page a continuation that activates and starts
 * the chosen one. The mission reports back to OnFinishMission, which records the result in the
 * profile and calls the page that follows. Moving on is left to StartNextMission or
 * StartLastMission, which pass the stored onFinishContract along so that it survives from mission
 * to mission until FinishContract calls it.
 */
#include "missions/Contract.h"

#include "gui/GUIController.h"
#include "missions/MissionPages.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(Contract) {
    t.Field("id", &Contract::id);
    t.Field("reward", &Contract::reward);
    t.Field("disableObjects", &Contract::disableObjects);
    t.Method("StartNextMission", &Contract::StartNextMission);
    t.Method("StartLastMission", &Contract::StartLastMission);
    t.Method("ForceInterruptContract", &Contract::ForceInterruptContract);
    t.Method("ForceCompleteMission", &Contract::ForceCompleteMission);
}

void Contract::Awake() { Collect(); }

// Rebuilds the list from scratch, so it can be repeated without duplicates. A mission's position
// here is its index everywhere else, including in the profile.
void Contract::Collect() {
    missions.clear();
    for (Mission* mission : gameObject()->GetComponentsInChildren<Mission>(true))
        missions.emplace_back(mission);
}

// Returns null for the initial index of -1, for an index past the end and for a mission destroyed
// since it was collected.
Mission* Contract::CurrentMission() const {
    if (currentMissionIndex < 0 || currentMissionIndex >= static_cast<int>(missions.size()))
        return nullptr;
    return missions[currentMissionIndex].get();
}

void Contract::Start() {
    Collect(); // again: children added after creation count too
    for (size_t i = 0; i < missions.size(); ++i) {
        if (!missions[i]) continue;
        // Each mission learns its own index and the contract's id before it is switched off to
        // wait for its turn.
        missions[i]->Init(static_cast<int>(i), id);
        missions[i]->gameObject()->SetActive(false);
    }
    for (const std::string& name : disableObjects) {
        if (platform::GameObject* object = platform::GameObject::Find(name)) {
            object->SetActive(false);
            // Only objects hidden here are remembered, so OnDisable does not switch on anything
            // else.
            hiddenObjects_.emplace_back(object);
        }
    }
}

void Contract::OnDisable() {
    // A reference can be empty by now if the object was destroyed while the contract ran.
    for (auto& object : hiddenObjects_)
        if (object) object->SetActive(true);
    hiddenObjects_.clear();
}

void Contract::StartMission(int missionIndex, std::function<void()> onFinish) {
    // Covers a call that comes before the children were collected, or when none were found then.
    if (missions.empty()) Collect();
    const int count = static_cast<int>(missions.size());
    if (missionIndex < count && missionIndex >= 0) {
        // With three missions, 0 to 2 are taken as they are, while 3 or -1 falls through to the
        // last one, index 2.
        currentMissionIndex = missionIndex;
    } else if (count > 0) {
        // Beyond the end (or a negative index, which has no mission either): the last one.
        currentMissionIndex = count - 1;
    } else {
        platform::Log::Error("No avaliable missions!");
        return;
    }
    // Set only after a mission was found: the early return above leaves the earlier callback in
    // place.
    onFinishContract = std::move(onFinish);
    for (auto& mission : missions)
        if (mission) mission->gameObject()->SetActive(false);
    Mission* mission = CurrentMission();
    // Holds references rather than plain pointers because the briefing may call it much later. The
    // mission stays inactive until then.
    auto continuation = [self = platform::Ref<Contract>(this),
                         ref = platform::Ref<Mission>(mission)]() {
        // The contract may be gone, or another mission chosen, before the player finishes
        // reading.
        if (!self || !ref || self->CurrentMission() != ref.get()) return;
        Contract* contract = self.get();
        ref->gameObject()->SetActive(true);
        ref->StartMission([contract](bool success) { contract->OnFinishMission(success); });
    };
    GUIController* gui = GUIController::Instance();
    const MissionPages& pages = MissionPages::Handlers();
    // The page gets the mission's number counted from 1, while the index counts from 0.
    if (!pages.briefing ||
        !pages.briefing(*gui, currentMissionIndex + 1, mission->MissionDiscription(), continuation))
        platform::Log::Error("Not found screen ScreenMissionText to show");
}

void Contract::InterruptCurrent() {
    if (Mission* mission = CurrentMission()) mission->InterruptMission();
}

void Contract::StartNextMission() {
    platform::Log::Info("Start next mission. Cur index " + std::to_string(currentMissionIndex) +
                        "; next index: " + std::to_string(currentMissionIndex + 1));
    // Must come before StartMission, which changes currentMissionIndex and with it the mission
    // that InterruptCurrent reaches.
    InterruptCurrent();
    // From the last mission the next index is past the end, so StartMission chooses the last one
    // again.
    StartMission(currentMissionIndex + 1, onFinishContract);
}

void Contract::StartLastMission() {
    InterruptCurrent();
    StartMission(static_cast<int>(missions.size()) - 1, onFinishContract);
}

void Contract::ForceInterruptContract() { InterruptCurrent(); }

void Contract::ForceCompleteMission() {
    platform::Log::Info("Force complete mission " + std::to_string(currentMissionIndex));
    InterruptCurrent();
    // Takes the same path as a mission won by play, so the success is recorded and the following
    // page is shown.
    OnFinishMission(true);
}

void Contract::FinishContract() {
    if (onFinishContract) onFinishContract();
}

void Contract::OnFinishMission(bool isSuccess) {
    PlayerProfile* profile = PlayerProfile::Instance();
    GUIController* gui = GUIController::Instance();
    const MissionPages& pages = MissionPages::Handlers();
    if (isSuccess) {
        // Recorded before any page is called, so the progress does not depend on what the player
        // does there.
        profile->FinishMission(id, currentMissionIndex, true);
        // Success in the last mission ends the contract even if earlier ones were skipped through
        // StartLastMission.
        if (currentMissionIndex == static_cast<int>(missions.size()) - 1) {
            auto finish = [ref = platform::Ref<Contract>(this)]() {
                if (ref) ref->FinishContract();
            };
            // Without a page to show, or if it reports failure, the contract finishes at once
            // instead of waiting for a continuation.
            if (!pages.contractCompleted || !pages.contractCompleted(*gui, finish))
                FinishContract();
        } else if (pages.missionWon) {
            pages.missionWon(*gui);
        }
    } else {
        profile->FailMission(true);
        // Asked after FailMission, so the answer can take this failure into account.
        if (profile->IsAutoCompleteShow() && pages.skipOffer) pages.skipOffer(*gui);
    }
}

} // namespace Construction

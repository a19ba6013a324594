/*
 * Fills the pause page from the current mission on each enable and turns its button clicks into
 * calls on the GUI, the mission controller and the ad service. The methods registered below by
 * name are the click handlers.
 */
#include "ui/ScreenPause.h"

#include "missions/MissionController.h"
#include "platform/core/Reflect.h"
#include "platform/io/Application.h"
#include "services/LocalizationService.h"
#include "services/ZQAdsManager.h"
#include "ui/GUIController.h"
#include "ui/ScreenLoading.h"
#include "ui/ScreenMissionText.h"

namespace Construction {

GW_REFLECT(ScreenPause) {
    t.Field("missionName", &ScreenPause::missionName);
    t.Field("missionText", &ScreenPause::missionText);
    t.Field("debugButtonNext", &ScreenPause::debugButtonNext);
    t.Field("debugButtonLast", &ScreenPause::debugButtonLast);
    t.Method("OnResumeClick", &ScreenPause::OnResumeClick);
    t.Method("OnMenuClick", &ScreenPause::OnMenuClick);
    t.Method("TryAgainClick", &ScreenPause::TryAgainClick);
    t.Method("DebugNextMission", &ScreenPause::DebugNextMission);
    t.Method("DebugLastMission", &ScreenPause::DebugLastMission);
}

void ScreenPause::OnEnable() {
    MissionController* missions = MissionController::Find();
    // Null covers both a scene without a controller and a controller without a current mission;
    // the texts then keep what they held.
    if (Mission* mission = missions ? missions->CurrentMission() : nullptr) {
        auto* texts = ZQ::Localization::LocalizationService::Instance();
        // front() needs a non-empty list, so a mission without briefing texts leaves missionText
        // unchanged.
        if (!mission->MissionDiscription().empty() && missionText)
            missionText->SetText(texts->GetTextByKey(mission->MissionDiscription().front()));
        // The mission's number is its index in the contract; players count from 1, as the
        // briefing and the mission buttons do.
        if (missionName)
            missionName->SetText(ScreenMissionText::MissionCaption(mission->MissionNumber() + 1));
    }
    // Kept outside the mission test, so the buttons are hidden even when no mission is found.
    if (!platform::Application::isDebugBuild()) {
        if (debugButtonNext) debugButtonNext->gameObject()->SetActive(false);
        if (debugButtonLast) debugButtonLast->gameObject()->SetActive(false);
    }
}

void ScreenPause::OnResumeClick() { GUIController::Instance()->RestoreScreen(); }

void ScreenPause::OnMenuClick() {
    ZQAdsManager::Instance()->ShowInterstitial();
    ScreenLoading::LeaveForMenu();
}

void ScreenPause::TryAgainClick() {
    if (MissionController* missions = MissionController::Find()) missions->ReplayMission();
}

void ScreenPause::DebugNextMission() {
    // Tested again here because the method can be reached by its registered name, whatever state
    // the button is in.
    if (!platform::Application::isDebugBuild()) return;
    if (MissionController* missions = MissionController::Find()) missions->ForceCompleteMission();
}

void ScreenPause::DebugLastMission() {
    if (!platform::Application::isDebugBuild()) return;
    if (MissionController* missions = MissionController::Find()) missions->StartLastMission();
}

} // namespace Construction

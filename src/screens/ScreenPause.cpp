/*
 * Presents the running mission while the game is paused and turns the player's clicks into calls
 * on the GUIController, the MissionController and ToolAids. OnEnable refreshes the texts each time
 * the page is enabled, so they follow the current task and the current aids setting. The actions
 * that need a mission look the controller up at the click and do nothing when there is none.
 */
#include "screens/ScreenPause.h"
#include "vehicles/ToolAids.h"

#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "platform/core/Reflect.h"
#include "platform/io/Application.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenMissionText.h"
#include "services/LocalizationService.h"
#include "services/ZQAdsManager.h"

namespace Construction {

GW_REFLECT(ScreenPause) {
    t.Field("missionName", &ScreenPause::missionName);
    t.Field("missionText", &ScreenPause::missionText);
    t.Field("debugButtonNext", &ScreenPause::debugButtonNext);
    t.Field("debugButtonLast", &ScreenPause::debugButtonLast);
    t.Field("aidsLabel", &ScreenPause::aidsLabel);
    t.Method("OnAidsClick", &ScreenPause::OnAidsClick);
    t.Method("OnResumeClick", &ScreenPause::OnResumeClick);
    t.Method("OnMenuClick", &ScreenPause::OnMenuClick);
    t.Method("TryAgainClick", &ScreenPause::TryAgainClick);
    t.Method("DebugNextMission", &ScreenPause::DebugNextMission);
    t.Method("DebugLastMission", &ScreenPause::DebugLastMission);
}

void ScreenPause::OnEnable() {
    UpdateAidsLabel();
    MissionController* missions = MissionController::Find();
    if (Mission* mission = missions ? missions->CurrentMission() : nullptr) {
        auto* texts = ZQ::Localization::LocalizationService::Instance();
        // Without a key the text keeps what it showed before.
        if (std::string key = CurrentTaskTextKey(*mission); !key.empty() && missionText)
            missionText->SetText(texts->GetTextByKey(key));
        // The mission's number is its index in the contract; players count from 1, as the
        // briefing and the mission buttons do.
        if (missionName)
            missionName->SetText(ScreenMissionText::MissionCaption(mission->MissionNumber() + 1));
    }
    // The buttons are only ever switched off here; a debug build leaves them as the scene set
    // them.
    if (!platform::Application::isDebugBuild()) {
        if (debugButtonNext) debugButtonNext->gameObject()->SetActive(false);
        if (debugButtonLast) debugButtonLast->gameObject()->SetActive(false);
    }
}

std::string ScreenPause::CurrentTaskTextKey(const Mission& mission) {
    // The task's own text wins even when a briefing page has the same index.
    if (Task* task = mission.CurrentTask(); task && !task->description.empty())
        return task->description;
    const auto& pages = mission.MissionDiscription();
    if (pages.empty()) return {};
    const int index = mission.currentTaskIndex;
    // With three pages and no task text, task index 1 gives the second page, while index 5 or a
    // negative index falls through to the first.
    if (index >= 0 && index < static_cast<int>(pages.size())) return pages[index];
    return pages.front();
}

bool ScreenPause::OnBack() {
    // Shares the resume button's path, so both ways out of the pause behave alike.
    OnResumeClick();
    return true;
}

void ScreenPause::OnResumeClick() { GUIController::Instance()->ReturnToPrevious(); }

void ScreenPause::OnMenuClick() {
    ZQAdsManager::RequestInterstitial();
    ScreenLoading::LeaveForMenu();
}

void ScreenPause::OnAidsClick() {
    // The switch is flipped before the label is refreshed, because UpdateAidsLabel reads the state
    // back from ToolAids.
    ToolAids::SetEnabled(!ToolAids::Enabled());
    UpdateAidsLabel();
}

void ScreenPause::UpdateAidsLabel() {
    if (!aidsLabel) return;
    // Both choices are static strings, so the reference stays valid; without a localisation
    // service the raw key is shown.
    const std::string& key = ToolAids::Enabled() ? AIDS_ON_KEY : AIDS_OFF_KEY;
    aidsLabel->SetText(ZQ::Localization::LocalizationService::IsAwake()
                           ? ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key)
                           : key);
}

void ScreenPause::TryAgainClick() {
    if (MissionController* missions = MissionController::Find()) missions->ReplayMission();
}

void ScreenPause::DebugNextMission() {
    // The method can be called by name through reflection, so hiding the button is not the only
    // guard; the build is checked again here.
    if (!platform::Application::isDebugBuild()) return;
    if (MissionController* missions = MissionController::Find()) missions->ForceCompleteMission();
}

void ScreenPause::DebugLastMission() {
    if (!platform::Application::isDebugBuild()) return;
    if (MissionController* missions = MissionController::Find()) missions->StartLastMission();
}

} // namespace Construction

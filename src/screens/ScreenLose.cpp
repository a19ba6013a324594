/*
 * Sounds the failure when shown, then leads either to the menu, with an interstitial requested
 * first, or to a replay by the MissionController. Without a controller the replay click does
 * nothing.
 */
#include "screens/ScreenLose.h"

#include "missions/MissionController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Reflect.h"
#include "screens/ScreenLoading.h"
#include "services/ZQAdsManager.h"

namespace Construction {

GW_REFLECT(ScreenLose) {
    t.Field("failSound", &ScreenLose::failSound);
    t.Method("OnMenuClick", &ScreenLose::OnMenuClick);
    t.Method("TryAgainClick", &ScreenLose::TryAgainClick);
}

void ScreenLose::OnShow() {
    if (platform::AudioSource* sound = failSound.get()) {
        // Both flags are set before Play, so the sound starts already exempt from the pause.
        sound->ignorePause = true;
        sound->spatial = false;
        sound->Play();
    } else {
        platform::Audio::PlayInterface("audio/fail.wav", 0.8f);
    }
}

void ScreenLose::OnMenuClick() {
    ZQAdsManager::RequestInterstitial();
    ScreenLoading::LeaveForMenu();
}

void ScreenLose::TryAgainClick() {
    if (MissionController* missions = MissionController::Find()) missions->ReplayMission();
}

} // namespace Construction

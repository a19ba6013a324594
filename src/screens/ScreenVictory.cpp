/*
 * Plays the success sound for a won mission and leads on to the menu or to the next mission. Both
 * exits first go through the same helper, which requests an interstitial only when the current
 * mission uses a vehicle.
 */
#include "screens/ScreenVictory.h"

#include "missions/MissionController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Reflect.h"
#include "screens/ScreenLoading.h"
#include "services/ZQAdsManager.h"

namespace Construction {

GW_REFLECT(ScreenVictory) {
    t.Method("OnMenuClick", &ScreenVictory::OnMenuClick);
    t.Method("OnNextClick", &ScreenVictory::OnNextClick);
}

namespace {
void InterstitialForVehicleMission() {
    // Has to run before StartNextMission, while the current mission is still the one just won.
    MissionController* missions = MissionController::Find();
    Mission* mission = missions ? missions->CurrentMission() : nullptr;
    if (mission && mission->GetCarType() != CarType::None) ZQAdsManager::RequestInterstitial();
}
} // namespace

void ScreenVictory::OnShow() { platform::Audio::PlayInterface("audio/success.wav", 0.8f); }

void ScreenVictory::OnMenuClick() {
    InterstitialForVehicleMission();
    ScreenLoading::LeaveForMenu();
}

void ScreenVictory::OnNextClick() {
    InterstitialForVehicleMission();
    if (MissionController* missions = MissionController::Find()) missions->StartNextMission();
}

} // namespace Construction

/*
 * Lets the player skip a failed mission by way of an advert, or play it again. GoToNextMission is
 * where every way of skipping ends: the debug switch, an advert request that returns false, and
 * the advert's completion event. It drops the event subscription first, so a later advert does not
 * skip another mission.
 */
#include "screens/ScreenAutoComplete.h"

#include "frame/GameManager.h"
#include "missions/MissionController.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "services/ZQAdsManager.h"

namespace Construction {

GW_REFLECT(ScreenAutoComplete) {
    t.Field("failSound", &ScreenAutoComplete::failSound);
    t.Method("ShowAdsClick", &ScreenAutoComplete::ShowAdsClick);
    t.Method("TryAgain", &ScreenAutoComplete::TryAgain);
    t.Method("GoToNextMission", &ScreenAutoComplete::GoToNextMission);
}

void ScreenAutoComplete::OnEnable() {
    if (failSound) failSound->Play();
}

void ScreenAutoComplete::OnDestroy() {
    ZQAdsManager::UnsubscribeInterstitialCompleted(this, &ScreenAutoComplete::GoToNextMission);
}

void ScreenAutoComplete::ShowAdsClick() {
    if (GameManager::Instance()->IsDebug()) {
        GoToNextMission();
        return;
    }
    // One subscription however often the button is pressed: the mission is skipped once.
    ZQAdsManager::UnsubscribeInterstitialCompleted(this, &ScreenAutoComplete::GoToNextMission);
    ZQAdsManager::SubscribeInterstitialCompleted(this, &ScreenAutoComplete::GoToNextMission);
    // Subscribing comes before the request, so a completion reported during the call is not
    // missed. When the request returns false there is no event to wait for.
    if (!ZQAdsManager::RequestInterstitial()) GoToNextMission();
}

void ScreenAutoComplete::TryAgain() {
    if (MissionController* missions = MissionController::Find())
        missions->ReplayMissionWithoutOffer();
}

void ScreenAutoComplete::GoToNextMission() {
    ZQAdsManager::UnsubscribeInterstitialCompleted(this, &ScreenAutoComplete::GoToNextMission);
    // With the counter at 0, IsAutoCompleteShow is false until another mission fails.
    PlayerProfile::Instance()->ClearFailCounter(true);
    if (MissionController* missions = MissionController::Find()) missions->ForceCompleteMission();
}

} // namespace Construction

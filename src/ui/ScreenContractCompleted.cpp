/*
 * Plays a jingle when shown and, on the menu click, requests the menu scene before running the
 * stored continuation.
 */
#include "ui/ScreenContractCompleted.h"

#include "platform/audio/Audio.h"
#include "platform/core/Reflect.h"
#include "services/ZQAdsManager.h"
#include "ui/ScreenLoading.h"

namespace Construction {

GW_REFLECT(ScreenContractCompleted) {
    t.Method("OnMenuClick", &ScreenContractCompleted::OnMenuClick);
}

void ScreenContractCompleted::OnShow() {
    platform::Audio::PlayInterface("audio/success.wav", 0.8f);
}

void ScreenContractCompleted::OnMenuClick() {
    ZQAdsManager::Instance()->ShowInterstitial();
    ScreenLoading::LeaveForMenu();
    // Taken out first: a second click pays nothing twice.
    auto action = std::move(onClick);
    // A moved-from std::function has an unspecified value, so this assignment is what guarantees
    // an empty slot.
    onClick = nullptr;
    if (action) action();
}

} // namespace Construction

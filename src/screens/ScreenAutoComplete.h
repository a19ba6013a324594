#pragma once

#include "gui/Screen.h"
#include "platform/audio/AudioSource.h"

namespace Construction {

/// The offer to skip a mission, shown while failures are recorded.
class ScreenAutoComplete : public Screen {
    GW_OBJECT(ScreenAutoComplete, Screen)
public:
    platform::Ref<platform::AudioSource> failSound;

    void OnEnable() override;
    /// A screen that goes with its scene while it waits for an advert leaves the advert
    /// event, which outlives scenes.
    void OnDestroy() override;
    /// Skips the mission after an interstitial has closed (at once with the debug switch).
    void ShowAdsClick();
    /// Replays the mission, this time without the offer.
    void TryAgain();
    /// Clears the failed-mission counter and completes the mission.
    void GoToNextMission();
};

} // namespace Construction

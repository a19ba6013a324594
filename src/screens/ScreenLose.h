#pragma once

#include "gui/Screen.h"
#include "platform/audio/AudioSource.h"

namespace Construction {

/// Shown when a mission is failed.
class ScreenLose : public Screen {
    GW_OBJECT(ScreenLose, Screen)
public:
    platform::Ref<platform::AudioSource> failSound;

    /// Plays the fail sound (`failSound` when set, else the game's own), through the pause.
    void OnShow() override;
    void OnMenuClick();
    void TryAgainClick();
};

} // namespace Construction

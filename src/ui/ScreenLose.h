#pragma once

#include "platform/audio/AudioSource.h"
#include "ui/Screen.h"

namespace Construction {

/// Shown when a mission is failed.
class ScreenLose : public Screen {
    GW_OBJECT(ScreenLose, Screen)
public:
    platform::Ref<platform::AudioSource> failSound;

    void OnEnable() override;
    void OnMenuClick();
    void TryAgainClick();
};

} // namespace Construction

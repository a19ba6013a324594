#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Screen.h"

namespace Construction {

/// The pause page: the mission's name and first briefing text, resume, try again, menu, and
/// two debug buttons that only a debug build offers.
class ScreenPause : public Screen {
    GW_OBJECT(ScreenPause, Screen)
public:
    platform::Ref<platform::Text> missionName;
    platform::Ref<platform::Text> missionText;
    platform::Ref<platform::Button> debugButtonNext;
    platform::Ref<platform::Button> debugButtonLast;

    void OnEnable() override;
    void OnResumeClick();
    void OnMenuClick();
    void TryAgainClick();
    void DebugNextMission();
    void DebugLastMission();
};

} // namespace Construction

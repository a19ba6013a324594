#pragma once

#include "gui/Screen.h"
#include "missions/Mission.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace Construction {

/// The pause page: the mission's name and the text of the task now running, resume, try
/// again, menu, the precision-aids switch, and two debug buttons that only a debug build offers.
class ScreenPause : public Screen {
    GW_OBJECT(ScreenPause, Screen)
public:
    platform::Ref<platform::Text> missionName;
    platform::Ref<platform::Text> missionText;
    platform::Ref<platform::Button> debugButtonNext;
    platform::Ref<platform::Button> debugButtonLast;
    /// The label of the precision-aids switch; shows whether the aids are on.
    platform::Ref<platform::Text> aidsLabel;
    static inline const std::string AIDS_ON_KEY = "pause.aids.on";
    static inline const std::string AIDS_OFF_KEY = "pause.aids.off";

    void OnEnable() override;
    /// Back on the pause page resumes the game.
    bool OnBack() override;
    bool IsPauseMenu() const override { return true; }
    /// The localisation key of what the player is to do now: the running task's own text,
    /// else the briefing page of the same number as the task (the briefing tells the tasks
    /// in order, one a page), else the briefing's first page; empty when there is none.
    static std::string CurrentTaskTextKey(const Mission& mission);
    /// Back to the screen on show before the pause, or to the game when none was.
    void OnResumeClick();
    void OnMenuClick();
    void TryAgainClick();
    /// Switches the precision aids on or off; the choice is kept as a preference.
    void OnAidsClick();
    /// Shows the aids' state on the switch's label.
    void UpdateAidsLabel();
    void DebugNextMission();
    void DebugLastMission();
};

} // namespace Construction

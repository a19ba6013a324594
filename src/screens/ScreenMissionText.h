#pragma once

#include "gui/Screen.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// The mission briefing: one slide per description key, then the continuation.
class ScreenMissionText : public Screen {
    GW_OBJECT(ScreenMissionText, Screen)
public:
    platform::Ref<platform::Text> missionDescText;
    platform::Ref<platform::Text> missionCaptionText;
    int currentSlide = -1;
    std::function<void()> onTextRead;
    int missionNumber = 0;
    std::vector<std::string> missionDescription;

    void InitText(int number, const std::vector<std::string>& missionDescriptions,
                  std::function<void()> onRead);
    /// The next slide; after the last one hides all screens and runs the continuation once.
    void SetNextSlide();

    /// The caption naming a mission, "Mission 2", from its number counted from 1; the pause
    /// page names the mission the same way.
    static std::string MissionCaption(int number);
    static inline const std::string MISSION_NAME_KEY = "missionNameText";
};

} // namespace Construction

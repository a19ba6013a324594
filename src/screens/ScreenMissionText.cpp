/*
 * Steps through a mission's briefing slides and then hands over to a continuation. InitText stores
 * the slides and the continuation and makes the first advance itself; each later call of
 * SetNextSlide moves one slide on. The advance past the last slide hides the screens, requests an
 * advert if the mission has a vehicle, and runs the continuation.
 */
#include "screens/ScreenMissionText.h"

#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "services/LocalizationService.h"
#include "services/ZQAdsManager.h"

namespace Construction {

GW_REFLECT(ScreenMissionText) {
    t.Field("missionDescText", &ScreenMissionText::missionDescText);
    t.Field("missionCaptionText", &ScreenMissionText::missionCaptionText);
    t.Method("SetNextSlide", &ScreenMissionText::SetNextSlide);
}

void ScreenMissionText::InitText(int number, const std::vector<std::string>& missionDescriptions,
                                 std::function<void()> onRead) {
    // SetNextSlide increments before it reads, so -1 makes the first advance land on slide 0.
    currentSlide = -1;
    missionNumber = number;
    missionDescription = missionDescriptions;
    onTextRead = std::move(onRead);
    SetNextSlide();
}

std::string ScreenMissionText::MissionCaption(int number) {
    return ZQ::Localization::LocalizationService::Instance()->GetTextByKey(MISSION_NAME_KEY) + " " +
           std::to_string(number);
}

void ScreenMissionText::SetNextSlide() {
    currentSlide += 1;
    auto* texts = ZQ::Localization::LocalizationService::Instance();
    // With three slides, indexes 0 to 2 show text and 3 ends the briefing; a further tap makes it
    // 4, which is set back to 3 and ignored.
    if (currentSlide < static_cast<int>(missionDescription.size())) {
        platform::Log::Info("Set text of currentSlide: " + std::to_string(currentSlide));
        if (missionDescText)
            missionDescText->SetText(texts->GetTextByKey(missionDescription[currentSlide]));
        if (missionCaptionText) missionCaptionText->SetText(MissionCaption(missionNumber));
        return;
    }
    // Only the first advance past the last slide ends the briefing: a second tap on the
    // continue control neither shows another advert nor runs anything again.
    if (currentSlide > static_cast<int>(missionDescription.size())) {
        currentSlide = static_cast<int>(missionDescription.size());
        return;
    }
    // Hiding comes before the continuation, so a screen that the continuation shows stays visible.
    if (GUIController::IsAwake() || platform::FindObjectOfType<GUIController>())
        GUIController::Instance()->HideAllScreens();
    MissionController* missions = MissionController::Find();
    Mission* mission = missions ? missions->CurrentMission() : nullptr;
    // Read before the continuation runs, since that may change the current mission.
    if (mission && mission->GetCarType() != CarType::None) ZQAdsManager::RequestInterstitial();
    // Taken out first: a continuation runs once, even if the continue control is pressed again.
    auto continuation = std::move(onTextRead);
    // Cleared before the call, so a continuation that starts another briefing through InitText
    // keeps its newly stored callback.
    onTextRead = nullptr;
    if (continuation) continuation();
}

} // namespace Construction

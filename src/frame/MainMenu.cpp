/*
 * Opens the menu by raising the start screen event one frame after Start, then waits for the
 * profile to load before showing any recovery notice. The wait sits in a coroutine, so the menu
 * keeps running meanwhile.
 */
#include "frame/MainMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/io/Application.h"
#include "profile/PlayerProfile.h"
#include "services/LocalizationService.h"
#include "story/StoryController.h"

namespace Construction {

GW_REFLECT(MainMenu) {
    t.Field("noticeLabel", &MainMenu::noticeLabel);
    t.Method("Quit", &MainMenu::Quit);
}

void MainMenu::Quit() {
    platform::Log::Info("Quit from the start screen");
    platform::Application::Quit();
}

void MainMenu::Start() { StartCoroutine(ShowStartScreenNextFrame()); }

platform::Routine MainMenu::ShowStartScreenNextFrame() {
    co_await platform::NextFrame{};
    // Raised before the wait for the profile, so a slow load does not hold up the start screen.
    StoryController::Raise(StoryEvent::ShowStartScreen);
    // At the first start the profile reads its file a frame or two after the menu opens.
    co_await platform::WaitUntil(
        [] { return PlayerProfile::IsAwake() && PlayerProfile::Instance()->isLoaded(); });
    ShowRecoveryNotice();
}

void MainMenu::ShowRecoveryNotice() {
    std::string key = PlayerProfile::Instance()->TakeRecoveryNotice();
    if (key.empty()) return;
    // Logged before the label is looked at, so the notice leaves a trace even when no label is
    // set.
    platform::Log::Warning(ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key));
    if (ZQ::Localization::UILocalization* label = noticeLabel.get()) {
        // The key goes in before the object is switched on, so the label does not appear with its
        // earlier text.
        label->SetKey(key);
        label->gameObject()->SetActive(true);
    }
}

} // namespace Construction

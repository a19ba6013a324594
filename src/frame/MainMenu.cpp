#include "frame/MainMenu.h"

#include "frame/StoryEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(MainMenu) {}

void MainMenu::Start() {
    if (PlayerProfile::IsAwake()) {
        std::string notice = PlayerProfile::Instance()->TakeRecoveryNotice();
        if (!notice.empty()) platform::Log::Warning(notice);
    }
    StartCoroutine(ShowStartScreenNextFrame());
}

platform::Routine MainMenu::ShowStartScreenNextFrame() {
    co_await platform::NextFrame{};
    StoryEvents::Raise("ShowStartScreen");
}

} // namespace Construction

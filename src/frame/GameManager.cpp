#include "frame/GameManager.h"

#include "platform/core/Reflect.h"
#include "platform/io/Application.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(GameManager) {}

namespace {
// The profile answers "is this car bought" from this manager's debug switch.
[[maybe_unused]] const bool debugSwitchInstalled = [] {
    PlayerProfile::DebugSwitch() = [] { return GameManager::Instance()->IsDebug(); };
    return true;
}();
} // namespace

void GameManager::Awake() {
    platform::Log::Info("Game manager awake!");
    platform::DontDestroyOnLoad(gameObject());
    if (!platform::Application::isDebugBuild()) {
        isDebug = false;
        isLockLevels = true;
    }
}

void GameManager::Start() { PlayerProfile::Activate(); }

} // namespace Construction

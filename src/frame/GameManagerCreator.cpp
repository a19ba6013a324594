#include "frame/GameManagerCreator.h"

#include "frame/GameManager.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(GameManagerCreator) {
    t.Field("isDebug", &GameManagerCreator::isDebug);
    t.Field("isLockLevels", &GameManagerCreator::isLockLevels);
}

void GameManagerCreator::Awake() {
    if (GameManager::IsAwake()) return;
    GameManager* manager = GameManager::Activate();
    // The manager's own creation step has already applied the release-build rule; the
    // scene's values are copied after it, so they are the ones that stay.
    manager->SetIsDebug(isDebug);
    manager->SetIsLockLevels(isLockLevels);
}

} // namespace Construction

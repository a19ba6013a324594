#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Placed in every scene: creates the game manager the first time a scene loads and hands it
/// this scene's switches.
class GameManagerCreator : public platform::Behaviour {
    GW_OBJECT(GameManagerCreator, platform::Behaviour)
public:
    bool isDebug = false;
    bool isLockLevels = true;

    void Awake() override;
};

} // namespace Construction

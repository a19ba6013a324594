#pragma once

#include "base/Singleton.h"

#include <string>

namespace Construction {

/// The manager that lives through both scenes: the scene names, the debug and level-lock
/// switches, and the start of the player profile.
class GameManager : public Singleton<GameManager> {
    GW_OBJECT(GameManager, Singleton<GameManager>)
public:
    static inline const std::string GAME_SCENE_NAME = "Construction_Map";
    static inline const std::string MENU_SCENE_NAME = "menu";

    bool IsDebug() const { return isDebug; }
    void SetIsDebug(bool value) { isDebug = value; }
    bool IsLockLevels() const { return isLockLevels; }
    void SetIsLockLevels(bool value) { isLockLevels = value; }

    void Awake() override;
    void Start() override;

private:
    bool isDebug = true;
    bool isLockLevels = false;
};

} // namespace Construction

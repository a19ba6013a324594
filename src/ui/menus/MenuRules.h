#pragma once

#include "frame/GameManager.h"
#include "services/LocalizationService.h"

#include <string>

namespace Construction {

/// Whether the menus hold back what the player has not earned yet (locked contracts,
/// missions beyond the unlocked one, contracts that need unbought vehicles).
inline bool MenuLevelsLocked() { return GameManager::Instance()->IsLockLevels(); }

/// The player's-language text of a localisation key.
inline std::string MenuText(const std::string& key) {
    return ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key);
}

} // namespace Construction

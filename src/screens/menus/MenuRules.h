#pragma once

#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/LocalizationService.h"

#include <string>
#include <vector>

namespace Construction {

/// Whether the menus hold back what the player has not earned yet (locked contracts,
/// missions beyond the unlocked one, contracts that need unbought vehicles).
inline bool MenuLevelsLocked() { return GameManager::Instance()->IsLockLevels(); }

/// The player's-language text of a localisation key.
inline std::string MenuText(const std::string& key) {
    return ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key);
}

/// A localised text with "{0}", "{1}" ... replaced by the values, in order.
inline std::string FormatMenuText(const std::string& key, const std::vector<std::string>& values) {
    std::string text = MenuText(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

/// An amount of money as the menus write it: digits in groups of three ("150 000").
inline std::string MoneyText(int amount) {
    std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), " ");
    return amount < 0 ? "-" + digits : digits;
}

/// Shows a message dialog of a menu page: its text set, its object switched on. Missing
/// parts are skipped.
inline void ShowMenuMessage(platform::GameObject* dialog, platform::Text* text,
                            const std::string& message) {
    if (text) text->SetText(message);
    if (dialog) dialog->SetActive(true);
}

/// Names a copied list item after its template and what it shows ("ContractButton_1"), so
/// that scenarios and the inspector can tell the items apart.
inline void NameMenuItem(platform::GameObject& copy, const std::string& what) {
    static const std::string cloneSuffix = "(Clone)";
    std::string& name = copy.name;
    if (name.size() >= cloneSuffix.size() &&
        name.compare(name.size() - cloneSuffix.size(), cloneSuffix.size(), cloneSuffix) == 0)
        name.erase(name.size() - cloneSuffix.size());
    name += "_" + what;
}

/// Removes the copied items of a menu list and forgets them. Each is switched off at once, so
/// this frame's layout already leaves it out; the object itself goes at the frame's end.
inline void ClearMenuItems(std::vector<platform::Ref<platform::GameObject>>& items) {
    for (auto& item : items)
        if (platform::GameObject* object = item.get()) {
            object->SetActive(false);
            platform::Destroy(object);
        }
    items.clear();
}

/// Shows a vehicle item of a menu list: its name in the player's language, its picture, and
/// its lock mark (where it has one) only while the vehicle is locked. Missing parts are
/// skipped.
inline void ShowVehicleItem(platform::Text* caption, platform::Image* picture,
                            platform::Image* lockMark, const std::string& nameKey,
                            const std::string& icon, bool locked) {
    if (caption) caption->SetText(MenuText(nameKey));
    if (picture) picture->sprite = icon;
    if (lockMark) lockMark->gameObject()->SetActive(locked);
}

} // namespace Construction

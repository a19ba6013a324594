/*
 * Stores a contract and its callback in Init, settles the lock state in Start from the player's
 * profile, and lets Click choose a callback by that state.
 */
#include "screens/menus/ContractButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(ContractButton) {
    t.Field("lockImage", &ContractButton::lockImage);
    t.Field("contractImage", &ContractButton::contractImage);
    t.Field("contractButton", &ContractButton::contractButton);
    t.Field("caption", &ContractButton::caption);
    t.Method("Click", &ContractButton::Click);
}

void ContractButton::Init(const ContractConfig& contractConfig, const std::string& levelIcon,
                          ClickCallback callback) {
    config = contractConfig;
    contractIcon = levelIcon;
    onClick = std::move(callback);
}

void ContractButton::Start() {
    ContractData* data = PlayerProfile::Instance()->GetContractData(config.id);
    // A contract the profile has no data for counts as locked, but nothing is locked while
    // MenuLevelsLocked() is false.
    locked = (!data || data->locked) && MenuLevelsLocked();
    if (locked)
        if (platform::Image* image = lockImage.get()) image->gameObject()->SetActive(true);
    if (platform::Text* text = caption.get()) text->SetText(MenuText(config.contractName));
    if (platform::Image* image = contractImage.get()) image->sprite = contractIcon;
}

void ContractButton::Click() {
    // Uses the state Start settled and does not ask the profile again; an unset callback makes the
    // press do nothing.
    const ClickCallback& action = locked ? onLockedClick : onClick;
    if (action) action(config);
}

} // namespace Construction

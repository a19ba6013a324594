#pragma once

#include "economy/Shop.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/menus/AnimatedScore.h"
#include "screens/menus/ShopItemButton.h"

#include <map>

namespace Construction {

/// The shop page: one button per machine, rebuilt each time the page opens, the money
/// counter, a confirmation before money is spent and a message when it is short.
class ShopGUI : public platform::Behaviour {
    GW_OBJECT(ShopGUI, platform::Behaviour)
public:
    platform::Ref<platform::Template> shopItemTemplate; ///< carries a ShopItemButton
    platform::Ref<Shop> mainShop;
    platform::Ref<AnimatedScore> cashText;
    platform::Ref<platform::GameObject> itemsContainer; ///< unset: this object
    /// The "buy this machine?" dialog and its text; unset, a press buys at once.
    platform::Ref<platform::GameObject> confirmDialog;
    platform::Ref<platform::Text> confirmText;
    /// The "not enough money" dialog and its text; may be unset.
    platform::Ref<platform::GameObject> messageDialog;
    platform::Ref<platform::Text> messageText;

    std::map<int, platform::Ref<ShopItemButton>> shopItems;
    int pendingItem = -1; ///< the item the confirmation asks about

    void OnEnable() override;
    void GenerateItems();
    /// Buys the item when the shop sells it to the player.
    void ShopItemClick(int id);
    /// A press on a machine for sale: asks first, or says the money is short.
    void RequestPurchase(int id);
    /// Bound to the confirmation's buttons.
    void ConfirmPurchase();
    void CancelPurchase();
};

} // namespace Construction

/*
 * Runs the shop page from listing the machines to buying one. OnEnable refreshes the shop's items,
 * builds the buttons from them, sets the money counter and raises the story event. A press goes to
 * RequestPurchase, which reports missing money, buys at once when there is no confirmation dialog,
 * or stores the item in pendingItem and asks. Both ways of buying end in ShopItemClick, which
 * finds the button to update through the shopItems map.
 */
#include "screens/menus/ShopGUI.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/MenuRules.h"
#include "story/StoryController.h"

namespace Construction {

GW_REFLECT(ShopGUI) {
    t.Field("shopItemTemplate", &ShopGUI::shopItemTemplate);
    t.Field("mainShop", &ShopGUI::mainShop);
    t.Field("cashText", &ShopGUI::cashText);
    t.Field("itemsContainer", &ShopGUI::itemsContainer);
    t.Field("confirmDialog", &ShopGUI::confirmDialog);
    t.Field("confirmText", &ShopGUI::confirmText);
    t.Field("messageDialog", &ShopGUI::messageDialog);
    t.Field("messageText", &ShopGUI::messageText);
    t.Method("GenerateItems", &ShopGUI::GenerateItems);
    t.Method("ConfirmPurchase", &ShopGUI::ConfirmPurchase);
    t.Method("CancelPurchase", &ShopGUI::CancelPurchase);
}

void ShopGUI::OnEnable() {
    Shop* shop = mainShop.get();
    if (!shop) {
        platform::Log::Error("Shop page: mainShop is not set");
        return;
    }
    // Must come before GenerateItems: each button takes over its item's state when it is built and
    // would otherwise show the old one.
    shop->UpdateShopItems();
    GenerateItems();
    if (AnimatedScore* cash = cashText.get()) cash->Init(PlayerProfile::Instance()->Money());
    StoryController::Raise(StoryEvent::ShopOpened);
}

void ShopGUI::GenerateItems() {
    // The map holds button components instead of the objects ClearMenuItems expects, so the same
    // switching off and destroying is done by hand.
    for (auto& [id, button] : shopItems)
        if (ShopItemButton* item = button.get()) {
            item->gameObject()->SetActive(false);
            platform::Destroy(item->gameObject());
        }
    shopItems.clear();
    Shop* shop = mainShop.get();
    platform::Template* source = shopItemTemplate.get();
    if (!shop || !source) {
        platform::Log::Error("Shop page: mainShop or shopItemTemplate is not set");
        return;
    }
    platform::GameObject* parent = itemsContainer.get() ? itemsContainer.get() : gameObject();
    platform::Ref<ShopGUI> self(this);
    for (const ShopItem& item : shop->GetShopItems()) {
        platform::GameObject* copy = platform::Instantiate(*source, parent->transform());
        if (!copy) continue;
        NameMenuItem(*copy, CarTypeName(item.type));
        ShopItemButton* button = copy->GetComponent<ShopItemButton>();
        if (!button) {
            platform::Log::Error("Shop page: the item template has no ShopItemButton");
            continue;
        }
        button->Init(item, [self](int id) {
            if (ShopGUI* gui = self.get()) gui->RequestPurchase(id);
        });
        shopItems[item.id] = platform::Ref<ShopItemButton>(button);
    }
}

void ShopGUI::ShopItemClick(int id) {
    Shop* shop = mainShop.get();
    // The check is repeated here because a confirmation arrives some time after RequestPurchase
    // made its own.
    if (!shop || !shop->CheckForPurchase(id)) return;
    shop->PurchaseItem(id);
    // Only the bought machine's button is redrawn; the list is not rebuilt.
    auto found = shopItems.find(id);
    if (found != shopItems.end())
        if (ShopItemButton* button = found->second.get()) button->Purchase();
}

void ShopGUI::RequestPurchase(int id) {
    Shop* shop = mainShop.get();
    const ShopItem* item = shop ? shop->GetShopItem(id) : nullptr;
    if (!item) return;
    if (!shop->CheckForPurchase(id)) {
        // A machine costing 150000 with 120000 in hand gives 30000, which the message shows as "30
        // 000".
        const int missing = item->cost - PlayerProfile::Instance()->Money();
        platform::Log::Info("Not enough money for " + CarTypeName(item->type));
        ShowMenuMessage(
            messageDialog.get(), messageText.get(),
            FormatMenuText("shop.notEnoughMoney", {MenuText(item->title), MoneyText(missing)}));
        return;
    }
    if (!confirmDialog.get()) {
        ShopItemClick(id);
        return;
    }
    // Remembered because the dialog's buttons call ConfirmPurchase and CancelPurchase without an
    // id.
    pendingItem = id;
    ShowMenuMessage(confirmDialog.get(), confirmText.get(),
                    FormatMenuText("shop.confirm", {MenuText(item->title), MoneyText(item->cost)}));
}

void ShopGUI::ConfirmPurchase() {
    const int id = pendingItem;
    // Cleared before buying, so a second press on the confirm button finds -1 and buys nothing.
    pendingItem = -1;
    if (platform::GameObject* dialog = confirmDialog.get()) dialog->SetActive(false);
    if (id >= 0) ShopItemClick(id);
}

void ShopGUI::CancelPurchase() {
    pendingItem = -1;
    if (platform::GameObject* dialog = confirmDialog.get()) dialog->SetActive(false);
}

} // namespace Construction

/*
 * Draws one shop machine and reports presses by its id. Init copies the item's data, Start sets
 * the caption and picture, and ShowLook derives the marks, the price and the pressable state from
 * the two flags. Purchase changes a flag and calls ShowLook again, so the look always follows from
 * the same rule.
 */
#include "screens/menus/ShopItemButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "screens/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(ShopItemButton) {
    t.Field("lockImage", &ShopItemButton::lockImage);
    t.Field("itemImage", &ShopItemButton::itemImage);
    t.Field("needPurchaseImage", &ShopItemButton::needPurchaseImage);
    t.Field("ownedImage", &ShopItemButton::ownedImage);
    t.Field("itemButton", &ShopItemButton::itemButton);
    t.Field("caption", &ShopItemButton::caption);
    t.Field("costText", &ShopItemButton::costText);
    t.Method("Click", &ShopItemButton::Click);
}

void ShopItemButton::Init(const ShopItem& shopItem, std::function<void(int)> click) {
    id = shopItem.id;
    itemIcon = shopItem.icon;
    name = shopItem.title;
    locked = shopItem.locked;
    purchased = shopItem.purchased;
    cost = shopItem.cost;
    onClick = std::move(click);
}

void ShopItemButton::Start() {
    if (platform::Text* text = caption.get()) text->SetText(MenuText(name));
    if (platform::Image* image = itemImage.get()) image->sprite = itemIcon;
    ShowLook();
}

void ShopItemButton::ShowLook() {
    // Locked wins over bought: an item with both flags set shows only the lock mark and cannot be
    // pressed.
    const bool forSale = !locked && !purchased;
    if (platform::Image* image = lockImage.get()) image->gameObject()->SetActive(locked);
    if (platform::Image* image = needPurchaseImage.get()) image->gameObject()->SetActive(forSale);
    if (platform::Image* image = ownedImage.get())
        image->gameObject()->SetActive(!locked && purchased);
    // The price is written only for an item on sale; a cost of 150000 reads "$150 000".
    if (forSale)
        if (platform::Text* text = costText.get()) text->SetText("$" + MoneyText(cost));
    if (platform::Button* button = itemButton.get()) button->SetInteractable(forSale);
}

void ShopItemButton::Click() {
    if (onClick) onClick(id);
}

// Changes only this button's own copy of the state; the purchase itself is made by the shop
// beforehand.
void ShopItemButton::Purchase() {
    purchased = true;
    ShowLook();
}

// A missing button component counts as not pressable.
bool ShopItemButton::IsPressable() const {
    platform::Button* button = itemButton.get();
    return button && button->IsInteractable();
}

} // namespace Construction

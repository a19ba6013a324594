#pragma once

#include "economy/Shop.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace Construction {

/// One machine of the shop page in one of three looks: locked (the lock mark, not
/// pressable), for sale (the price tag with the price, pressable) or bought (the owned mark,
/// not pressable).
class ShopItemButton : public platform::Behaviour {
    GW_OBJECT(ShopItemButton, platform::Behaviour)
public:
    platform::Ref<platform::Image> lockImage;
    platform::Ref<platform::Image> itemImage;
    platform::Ref<platform::Image> needPurchaseImage;
    platform::Ref<platform::Image> ownedImage; ///< may be unset
    platform::Ref<platform::Button> itemButton;
    platform::Ref<platform::Text> caption;
    platform::Ref<platform::Text> costText;

    int id = -1;
    std::string itemIcon;
    std::string name; ///< localisation key
    bool locked = false;
    bool purchased = false;
    int cost = 0;
    std::function<void(int)> onClick;

    void Init(const ShopItem& shopItem, std::function<void(int)> click);
    void Start() override;
    /// Bound to the button.
    void Click();
    /// Switches to the bought look.
    void Purchase();
    bool IsPressable() const;

private:
    void ShowLook();
};

} // namespace Construction

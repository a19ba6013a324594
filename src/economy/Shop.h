#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "profile/CarType.h"
#include "profile/CarsConfig.h"

#include <map>
#include <string>
#include <vector>

namespace Construction {

/// One vehicle of the shop.
struct ShopItem {
    int id = 0;        ///< position in the cars configuration plus one
    std::string title; ///< localisation key of the vehicle's name
    std::string icon;  ///< content path of its picture
    int cost = 0;
    bool locked = true; ///< not offered yet
    bool purchased = false;
    CarType type = CarType::None;
};

/// The menu's model of the vehicle shop: one item per configured vehicle, kept in step
/// with the profile, and the purchases.
class Shop : public platform::Behaviour {
    GW_OBJECT(Shop, platform::Behaviour)
public:
    platform::Ref<CarsConfig> cars;
    std::map<int, ShopItem> shopItems;

    void Start() override;
    /// Makes the items from the configuration (done on first use when not yet made).
    void BuildItems();
    void UpdateShopItems();
    /// The items in id order.
    std::vector<ShopItem> GetShopItems();
    /// The item with that id, or null.
    const ShopItem* GetShopItem(int id);
    /// True when the item exists, is offered, is not owned yet and the player has at least
    /// its price.
    bool CheckForPurchase(int id);
    /// Buys the item: its price leaves the money and the vehicle joins the bought ones, in
    /// one save. Does nothing when CheckForPurchase refuses.
    void PurchaseItem(int id);

private:
    void EnsureBuilt();
    bool built_ = false;
};

} // namespace Construction

/*
 * Turns the configured vehicles into shop items keyed by number, and carries out purchases against
 * the player profile. Items are built once, at Start or at the first call that needs them, and
 * their locked and purchased flags are then refreshed from the profile. A purchase passes the
 * check, then the profile's own BuyCar, and only then are the flags read again.
 */
#include "economy/Shop.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(Shop) { t.Field("cars", &Shop::cars); }

void Shop::Start() { EnsureBuilt(); }

void Shop::EnsureBuilt() {
    if (!built_) BuildItems();
}

void Shop::BuildItems() {
    // Set first because UpdateShopItems below calls EnsureBuilt, which would otherwise come back
    // here without end. It stays set when the configuration is missing, so later calls find an
    // empty shop and do not log the error again.
    built_ = true;
    shopItems.clear();
    CarsConfig* config = cars.get();
    if (!config) {
        platform::Log::Error("Shop: the cars configuration is not set");
        return;
    }
    int key = 0;
    for (const CarConfig& car : config->cars) {
        // Ids start at 1 and follow the configuration's order: the third vehicle gets id 3.
        ++key;
        ShopItem item;
        item.id = key;
        item.title = car.name;
        item.icon = car.sprite;
        item.cost = car.cost;
        item.type = car.carType;
        shopItems[key] = item;
    }
    UpdateShopItems();
}

void Shop::UpdateShopItems() {
    EnsureBuilt();
    PlayerProfile* profile = PlayerProfile::Instance();
    for (auto& [id, item] : shopItems) {
        const std::string name = CarTypeName(item.type);
        item.locked = profile->IsCarLocked(name);
        item.purchased = profile->IsCarPurchased(name);
    }
}

std::vector<ShopItem> Shop::GetShopItems() {
    EnsureBuilt();
    std::vector<ShopItem> items;
    for (const auto& [id, item] : shopItems)
        items.push_back(item);
    return items;
}

const ShopItem* Shop::GetShopItem(int id) {
    EnsureBuilt();
    auto found = shopItems.find(id);
    // Points into the map, so it must not be kept across BuildItems, which clears the map.
    return found == shopItems.end() ? nullptr : &found->second;
}

bool Shop::CheckForPurchase(int id) {
    const ShopItem* item = GetShopItem(id);
    if (!item) return false;
    // Asked of the profile, not of the item's copy: a machine not offered yet cannot be
    // bought, and one already owned is not paid for twice.
    PlayerProfile* profile = PlayerProfile::Instance();
    const std::string name = CarTypeName(item->type);
    if (profile->IsCarLocked(name) || profile->IsCarPurchased(name)) return false;
    return profile->Money() >= item->cost;
}

void Shop::PurchaseItem(int id) {
    if (!CheckForPurchase(id)) return;
    const ShopItem item = *GetShopItem(id);
    // The profile can still refuse; then nothing is logged and the flags stay as they were.
    if (!PlayerProfile::Instance()->BuyCar(CarTypeName(item.type), item.cost)) return;
    platform::Log::Info("Bought " + CarTypeName(item.type) + " for " + std::to_string(item.cost));
    UpdateShopItems();
}

} // namespace Construction

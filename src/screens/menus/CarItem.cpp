/*
 * Keeps a garage vehicle's data from Init until Start draws it through the shared ShowVehicleItem.
 */
#include "screens/menus/CarItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "screens/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(CarItem) {
    t.Field("itemImage", &CarItem::itemImage);
    t.Field("caption", &CarItem::caption);
    t.Field("lockImage", &CarItem::lockImage);
}

void CarItem::Init(const std::string& icon, const std::string& nameKey, bool locked) {
    itemIcon = icon;
    name = nameKey;
    isLocked = locked;
}

void CarItem::Start() {
    // Drawn once, so Init has to run before Start; a later Init changes only the fields.
    ShowVehicleItem(caption.get(), itemImage.get(), lockImage.get(), name, itemIcon, isLocked);
}

} // namespace Construction

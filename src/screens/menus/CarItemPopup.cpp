/*
 * Fills one needed-vehicle entry of the contract pop-up, drawing it with the same ShowVehicleItem
 * as CarItem.
 */
#include "screens/menus/CarItemPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "screens/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(CarItemPopup) {
    t.Field("itemImage", &CarItemPopup::itemImage);
    t.Field("caption", &CarItemPopup::caption);
    t.Field("lockImage", &CarItemPopup::lockImage);
}

// Only stores the values; Start reads them, so this has to be called before it.
void CarItemPopup::Init(const std::string& icon, const std::string& nameKey, bool locked) {
    itemIcon = icon;
    name = nameKey;
    isLocked = locked;
}

void CarItemPopup::Start() {
    ShowVehicleItem(caption.get(), itemImage.get(), lockImage.get(), name, itemIcon, isLocked);
}

} // namespace Construction

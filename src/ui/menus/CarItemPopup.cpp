/*
 * Keeps the values given to Init and writes them to the widgets in Start, so Init has to run
 * first; a call after Start changes only the stored values.
 */
#include "ui/menus/CarItemPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "ui/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(CarItemPopup) {
    t.Field("itemImage", &CarItemPopup::itemImage);
    t.Field("caption", &CarItemPopup::caption);
    t.Field("lockImage", &CarItemPopup::lockImage);
}

void CarItemPopup::Init(const std::string& icon, const std::string& nameKey, bool locked) {
    itemIcon = icon;
    name = nameKey;
    isLocked = locked;
}

void CarItemPopup::Start() {
    // Each reference is tested by itself, so a missing widget does not stop the others.
    if (platform::Text* text = caption.get()) text->SetText(MenuText(name));
    if (platform::Image* image = itemImage.get()) image->sprite = itemIcon;
    if (platform::Image* image = lockImage.get()) image->gameObject()->SetActive(isLocked);
}

} // namespace Construction

/*
 * Lists the vehicles a contract needs, owned ones included, and marks those still to be bought.
 * Show switches the pop-up on, replaces the cards of the previous contract and then raises the
 * story event. Close only hides the object, so its cards remain until the next Show or a call to
 * ClearCarObjects.
 */
#include "screens/menus/PopupUI.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/CarItemPopup.h"
#include "screens/menus/MenuRules.h"
#include "story/StoryController.h"

namespace Construction {

GW_REFLECT(PopupUI) {
    t.Field("carItemTemplate", &PopupUI::carItemTemplate);
    t.Field("itemsContainer", &PopupUI::itemsContainer);
    t.Field("carsConfig", &PopupUI::carsConfig);
    t.Method("Close", &PopupUI::Close);
    t.Method("ClearCarObjects", &PopupUI::ClearCarObjects);
}

void PopupUI::Show(const ContractConfig& config) {
    // Done before the references are checked, so the pop-up opens even when they are missing, only
    // without cards.
    gameObject()->SetActive(true);
    ClearCarObjects();
    platform::Template* source = carItemTemplate.get();
    platform::GameObject* container = itemsContainer.get();
    if (!source || !container) {
        platform::Log::Error("Contract pop-up: carItemTemplate or itemsContainer is not set");
    } else {
        PlayerProfile* profile = PlayerProfile::Instance();
        for (CarType car : config.needCars) {
            bool purchased = profile->IsCarPurchased(CarTypeName(car));
            platform::GameObject* copy = platform::Instantiate(*source, container->transform());
            if (!copy) continue;
            NameMenuItem(*copy, CarTypeName(car));
            // The last argument is the lock state, hence the negation: an owned vehicle passes
            // false.
            if (CarItemPopup* item = copy->GetComponent<CarItemPopup>())
                item->Init(GetCarSprite(car), GetCarName(car), !purchased);
            else
                platform::Log::Error("Contract pop-up: the item template has no CarItemPopup");
            carItems.emplace_back(copy);
        }
    }
    // Raised after the cards are built, and also when they could not be, since the pop-up is open
    // in both cases.
    StoryController::Raise(StoryEvent::ContractPopupOpened);
}

void PopupUI::Close() { gameObject()->SetActive(false); }

void PopupUI::ClearCarObjects() { ClearMenuItems(carItems); }

std::string PopupUI::GetCarSprite(CarType carType) const {
    if (CarsConfig* cars = carsConfig.get())
        if (const CarConfig* car = cars->GetCarConfig(carType)) return car->sprite;
    return {};
}

// The result is a localisation key, not display text; an empty string means there is no config or
// no entry for the type.
std::string PopupUI::GetCarName(CarType carType) const {
    if (CarsConfig* cars = carsConfig.get())
        if (const CarConfig* car = cars->GetCarConfig(carType)) return car->name;
    return {};
}

} // namespace Construction

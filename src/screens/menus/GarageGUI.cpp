/*
 * Fills the garage page with a card for each vehicle the profile lists as purchased, and ties the
 * cards to the showroom found in the scene. Enabling the page rebuilds the list first and then
 * turns the showroom camera on; disabling it turns the camera off. The references kept in carItems
 * are what the next rebuild uses to remove the old cards.
 */
#include "screens/menus/GarageGUI.h"

#include "economy/Garage.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/CarItem.h"
#include "screens/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(GarageGUI) {
    t.Field("carItemTemplate", &GarageGUI::carItemTemplate);
    t.Field("carsConfig", &GarageGUI::carsConfig);
    t.Method("GenerateItems", &GarageGUI::GenerateItems);
}

void GarageGUI::OnEnable() {
    GenerateItems();
    if (Garage* showroom = platform::FindObjectOfType<Garage>()) showroom->SetCameraOn(true);
}

void GarageGUI::OnDisable() {
    if (Garage* showroom = platform::FindObjectOfType<Garage>()) showroom->SetCameraOn(false);
}

void GarageGUI::GenerateItems() {
    ClearMenuItems(carItems);

    CarsConfig* cars = carsConfig.get();
    platform::Template* source = carItemTemplate.get();
    // The old cards are already cleared at this point, so a missing reference leaves the page
    // empty rather than out of date.
    if (!cars || !source) {
        platform::Log::Error("Garage: carsConfig or carItemTemplate is not set");
        return;
    }
    // The showroom learns of vehicles bought since it was last shown, and each card frames
    // its vehicle there when tapped.
    Garage* showroom = platform::FindObjectOfType<Garage>();
    if (showroom) showroom->ShowOwnedCars();
    PlayerProfile* profile = PlayerProfile::Instance();
    for (const CarConfig& car : cars->cars) {
        const std::string carName = CarTypeName(car.carType);
        if (!profile->IsCarPurchased(carName)) continue;
        platform::GameObject* copy = platform::Instantiate(*source, transform());
        if (!copy) continue;
        NameMenuItem(*copy, carName);
        if (CarItem* item = copy->GetComponent<CarItem>())
            item->Init(car.sprite, car.name);
        else
            platform::Log::Error("Garage: the item template has no CarItem");
        if (auto* button = copy->GetComponent<platform::Button>(); button && showroom) {
            const CarType type = car.carType;
            // The listener keeps a Ref and resolves it at each tap, so a showroom that no longer
            // resolves is skipped instead of being reached through a stale pointer.
            platform::Ref<Garage> target(showroom);
            button->onClick.AddListener([target, type] {
                if (Garage* garage = target.get()) garage->Select(type);
            });
        }
        // A copy without a CarItem is recorded as well, so that the next rebuild removes it.
        carItems.emplace_back(copy);
    }
}

} // namespace Construction

#include "economy/Garage.h"

#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(Garage) { t.Field("cars", &Garage::cars); }

void Garage::Start() { ShowOwnedCars(); }

void Garage::ShowOwnedCars() {
    PlayerProfile* profile = PlayerProfile::Instance();
    for (const CarInGarage& car : cars)
        if (platform::GameObject* model = car.carModel.get())
            model->SetActive(profile->IsCarPurchased(CarTypeName(car.type)));
}

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "profile/CarType.h"

#include <vector>

namespace Construction {

/// A vehicle's model in the menu scene.
struct CarInGarage {
    platform::Ref<platform::GameObject> carModel;
    CarType type = CarType::None;

    static void Reflect(platform::TypeBuilder<CarInGarage>& t) {
        t.Field("carModel", &CarInGarage::carModel);
        t.Field("type", &CarInGarage::type);
    }
};

/// Shows the models of the vehicles the player owns, and hides the others.
class Garage : public platform::Behaviour {
    GW_OBJECT(Garage, platform::Behaviour)
public:
    std::vector<CarInGarage> cars;

    void Start() override;
    /// Switches each model on when its vehicle is bought, off otherwise.
    void ShowOwnedCars();
};

} // namespace Construction

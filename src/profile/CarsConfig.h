#pragma once

#include "platform/core/Asset.h"
#include "profile/CarConfig.h"

#include <string_view>
#include <vector>

namespace Construction {

/// The vehicles of the game, in shop order (configuration asset).
class CarsConfig : public platform::ScriptableObject {
    GW_OBJECT(CarsConfig, platform::ScriptableObject)
public:
    std::vector<CarConfig> cars;

    /// The first entry of that vehicle type, or null (nothing is spawned then).
    const CarConfig* GetCarConfig(CarType carType) const;
    /// The first entry whose type's member name is carName ("Truck"), or null.
    const CarConfig* GetCarConfig(std::string_view carName) const;
};

} // namespace Construction

/*
 * Looks up vehicle entries by linear scan; results point into cars, so changing that vector can
 * invalidate them.
 */
#include "profile/CarsConfig.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(CarsConfig) { t.Field("cars", &CarsConfig::cars); }

const CarConfig* CarsConfig::GetCarConfig(CarType carType) const {
    for (const CarConfig& car : cars)
        if (car.carType == carType) return &car;
    return nullptr;
}

const CarConfig* CarsConfig::GetCarConfig(std::string_view carName) const {
    // The match is exact and case-sensitive: "truck" does not find Truck.
    for (const CarConfig& car : cars)
        if (CarTypeName(car.carType) == carName) return &car;
    return nullptr;
}

} // namespace Construction

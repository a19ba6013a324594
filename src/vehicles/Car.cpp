#include "vehicles/Car.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Car) {
    t.Field("carType", &Car::carType);
    t.Field("carContentStorage", &Car::carContentStorage);
}

} // namespace Construction

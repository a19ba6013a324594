#include "vehicles/Car.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Car) {
    t.Field("carType", &Car::carType);
    t.Field("carContentStorage", &Car::carContentStorage);
    t.Field("floorTransform", &Car::floorTransform);
}

void Car::UpHandbreak() { StartCoroutine(HandbrakeRoutine()); }

platform::Routine Car::HandbrakeRoutine() { co_return; }

} // namespace Construction

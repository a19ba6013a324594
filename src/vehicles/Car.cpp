/*
 * Registers the vehicle's fields and runs the timed handbrake press as a coroutine, so UpHandbreak
 * returns without waiting for the release.
 */
#include "vehicles/Car.h"

#include "platform/core/Reflect.h"
#include "vehicles/physics/VehiclePhysics.h"

namespace Construction {

GW_REFLECT(Car) {
    t.Field("carType", &Car::carType);
    t.Field("carContentStorage", &Car::carContentStorage);
    t.Field("floorTransform", &Car::floorTransform);
    t.Method("UpHandbreak", &Car::UpHandbreak);
}

void Car::UpHandbreak() { StartCoroutine(HandbrakeRoutine()); }

namespace {
constexpr float kHandbrakeSeconds = 2;
} // namespace

platform::Routine Car::HandbrakeRoutine() {
    platform::Ref<VehiclePhysics> physics = GetComponent<VehiclePhysics>();
    co_await platform::NextFrame();
    platform::Ref<VehicleOnScreenControl> handbrake;
    if (VehiclePhysics* controller = physics.get()) {
        handbrake = controller->handbrakeControl;
        if (VehicleOnScreenControl* control = handbrake.get()) control->SimulatePress();
    }
    co_await platform::WaitForSeconds(kHandbrakeSeconds);
    // The component may be gone after the wait. The release goes to the control that was pressed,
    // even if handbrakeControl has been changed since.
    if (physics)
        if (VehicleOnScreenControl* control = handbrake.get()) control->SimulateRelease();
}

} // namespace Construction

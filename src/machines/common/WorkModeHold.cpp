/*
 * Ties a machine's kinematic flag to its car's driving mode. Register installs a callback on the
 * Car, which passes the new mode to Apply.
 */
#include "machines/common/WorkModeHold.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Car.h"

namespace Construction {

bool WorkModeHold::Register(platform::Behaviour& machine) {
    Car* car = machine.GetComponent<Car>();
    if (!car) return false;
    platform::Ref<platform::Behaviour> owner(&machine);
    car->SetChangeModeFunc([owner](DrivingMode mode) {
        // The body is looked up at each mode change, not kept from registration.
        if (platform::Behaviour* alive = owner.get())
            Apply(alive->GetComponent<platform::Rigidbody>(), mode);
    });
    return true;
}

void WorkModeHold::Apply(platform::Rigidbody* body, DrivingMode mode) {
    if (body) body->SetIsKinematic(mode == DrivingMode::WorkMode);
}

} // namespace Construction

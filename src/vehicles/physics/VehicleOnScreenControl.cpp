/*
 * Registers press and release for calls by name; the behaviour itself sits inline in the header.
 */
#include "vehicles/physics/VehicleOnScreenControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(VehicleOnScreenControl) {
    t.Method("SimulatePress", &VehicleOnScreenControl::SimulatePress);
    t.Method("SimulateRelease", &VehicleOnScreenControl::SimulateRelease);
}

} // namespace Construction

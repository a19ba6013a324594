#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks the one object of a vehicle template that stays where the vehicle was spawned (a
/// ramp, a set of props): the vehicle controller detaches it at spawn and removes it with the
/// vehicle.
class CarAddons : public platform::Behaviour {
    GW_OBJECT(CarAddons, platform::Behaviour)
};

} // namespace Construction

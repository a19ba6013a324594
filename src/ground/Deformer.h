#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// A tool on a vehicle that pushes deformable ground in while it is enabled (the bucket wheel's
/// trigger switches it on and off as the wheel cuts the ground).
class Deformer : public platform::Behaviour {
    GW_OBJECT(Deformer, platform::Behaviour)
};

} // namespace Construction

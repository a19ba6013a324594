#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace Construction {

/// The concrete outlet of a concrete machine: in a fill zone it starts the filling, and its
/// steam effect shows while it fills.
class ChargeCrane : public platform::Behaviour {
    GW_OBJECT(ChargeCrane, platform::Behaviour)
public:
    platform::Ref<platform::GameObject> steamParticles; ///< shown while filling a zone
};

} // namespace Construction

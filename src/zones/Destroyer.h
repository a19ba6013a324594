#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks a demolition tool: destructible objects it hits are destroyed.
class Destroyer : public platform::Behaviour {
    GW_OBJECT(Destroyer, platform::Behaviour)
};

} // namespace Construction

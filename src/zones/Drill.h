#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks the drill tool of a drilling machine; drill zones react to it only.
class Drill : public platform::Behaviour {
    GW_OBJECT(Drill, platform::Behaviour)
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks an object that finish zones count; only its presence and its enabled flag matter.
class MovingObject : public platform::Behaviour {
    GW_OBJECT(MovingObject, platform::Behaviour)
};

} // namespace Construction

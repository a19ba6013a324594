#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks a placing machine's collider; the machine sets IsPlacing while it lays material, and
/// the pieces of a place zone it drives over read it.
class PlacerMech : public platform::Behaviour {
    GW_OBJECT(PlacerMech, platform::Behaviour)
public:
    bool IsPlacing = false;
};

} // namespace Construction

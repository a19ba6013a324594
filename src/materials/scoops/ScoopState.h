#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Where an excavator-style bucket is in its scooping cycle: curled up in the material, then
/// lifted out full, then back to the start when it dumps.
GW_ENUM(ScoopState, Initialed = 0, Upped = 1, Filled = 2,
        Downed = 3 ///< never entered; kept so saved values keep their numbers
)

} // namespace Construction

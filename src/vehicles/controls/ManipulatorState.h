#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Where a spring-return lever stands.
GW_ENUM(ManipulatorState, Up = 0, Down = 1,
        Zero = 2 ///< the lever rests in the centre
)

} // namespace Construction

#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Whether a momentary switch is held on.
GW_ENUM(CheckerState,
        Check = 0, ///< switch on
        None = 1   ///< switch off
)

} // namespace Construction

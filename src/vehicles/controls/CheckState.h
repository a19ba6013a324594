#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Whether a machine's working part is running (the boring machine reports it).
GW_ENUM(CheckState,
        Check = 0, ///< working
        None = 1   ///< idle
)

} // namespace Construction

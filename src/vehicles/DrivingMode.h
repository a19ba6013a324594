#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Whether a vehicle is driven or stands while its equipment is operated.
GW_ENUM(DrivingMode,
        DriveMode = 0, ///< the vehicle is driven
        WorkMode = 1   ///< the vehicle stands and its equipment is operated
)

} // namespace Construction

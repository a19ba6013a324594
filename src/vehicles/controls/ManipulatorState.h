#pragma once

#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Where a spring-return lever stands.
enum class ManipulatorState : int32_t {
    Up = 0,
    Down = 1,
    Zero = 2, ///< the lever rests in the centre
};

} // namespace Construction

GW_ENUM(Construction::ManipulatorState, {"Up", 0}, {"Down", 1}, {"Zero", 2})

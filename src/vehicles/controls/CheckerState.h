#pragma once

#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Whether a momentary switch is held on.
enum class CheckerState : int32_t {
    Check = 0, ///< switch on
    None = 1,  ///< switch off
};

} // namespace Construction

GW_ENUM(Construction::CheckerState, {"Check", 0}, {"None", 1})

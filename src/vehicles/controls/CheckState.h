#pragma once

#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// Whether a machine's working part is running (the boring machine reports it).
enum class CheckState : int32_t {
    Check = 0, ///< working
    None = 1,  ///< idle
};

} // namespace Construction

GW_ENUM(Construction::CheckState, {"Check", 0}, {"None", 1})

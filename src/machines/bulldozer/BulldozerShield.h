#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks a dozer's blade; the blade's Deformer children push the ground.
class BulldozerShield : public platform::Behaviour {
    GW_OBJECT(BulldozerShield, platform::Behaviour)
};

} // namespace Construction

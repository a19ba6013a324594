#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks an on-screen control object of a control panel; it has no behaviour of its own.
class CommonOnScreenControl : public platform::Behaviour {
    GW_OBJECT(CommonOnScreenControl, platform::Behaviour)
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"

#include <array>

namespace Construction {

/// The bridge-girder launcher's controller. For now only the part its column locks report
/// into: one contact flag per support leg, set by the locks and reset by the launcher.
class SLJ900Controller : public platform::Behaviour {
    GW_OBJECT(SLJ900Controller, platform::Behaviour)
public:
    std::array<bool, 2> isTouching{}; ///< per leg: its lock has touched a column

    /// Clears both contact flags.
    void ResetTouching() { isTouching = {}; }
};

} // namespace Construction

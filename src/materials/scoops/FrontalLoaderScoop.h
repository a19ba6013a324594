#pragma once

#include "materials/scoops/ScoopControl.h"

namespace Construction {

/// A front loader's bucket, turning about its right axis. It has no cycle: empty and turned
/// past ANGLE_FOR_RECEIVE from level in material it takes one unit; loaded and turned past
/// ANGLE_FOR_GIVE the other way over a zone it delivers.
class FrontalLoaderScoop : public ScoopControl {
    GW_OBJECT(FrontalLoaderScoop, ScoopControl)
public:
    static constexpr float ANGLE_FOR_RECEIVE = 35; ///< degrees from level
    static constexpr float ANGLE_FOR_GIVE = -30;   ///< degrees from level

    bool CheckForReceiveContent() override;
    bool CheckForGiveContent() override;
};

} // namespace Construction

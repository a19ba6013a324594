#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// The bucket wheel of the digging machine: whether the wheel is cutting and whether it is in
/// the ground. The wheel's own drive comes with that machine; the bucket-wheel trigger and the
/// digging part's controller only read and write these two flags.
class KDMScoopControl : public platform::Behaviour {
    GW_OBJECT(KDMScoopControl, platform::Behaviour)
public:
    bool isScoopActive = false; ///< the operator runs the wheel
    bool underGround = false;   ///< the wheel touches ground, set by its trigger
};

} // namespace Construction

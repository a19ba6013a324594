#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Sets the chase view's distance and height, and the work view's distance and side, for a
/// vehicle far larger than the usual ones (the defaults would put the camera inside it, and a
/// work view from behind would look at the tool through the machine's mast and house), and
/// gives both views their previous framing back when the vehicle goes.
class ChaseViewDistance : public platform::Behaviour {
    GW_OBJECT(ChaseViewDistance, platform::Behaviour)
public:
    float distance = 70;          ///< m behind the vehicle
    float height = 30;            ///< m above the vehicle
    float heightOffset = 12;      ///< m above the vehicle's origin that the view looks at
    float orbitDistance = 45;     ///< the work view's distance from the tool
    float orbitMaxDistance = 120; ///< how far the work view may be zoomed out
    /// Degrees the work view's start direction is turned from the vehicle's heading (positive:
    /// clockwise, so the view looks at the tool from the vehicle's left); the view eases back
    /// there after the player has turned it.
    float orbitYaw = 0;

    void Start() override;
    void OnDestroy() override;

private:
    bool applied_ = false;
    float savedDistance_ = 0, savedHeight_ = 0, savedOffset_ = 0;
    float savedOrbitDistance_ = 0, savedOrbitMin_ = 0, savedOrbitMax_ = 0;
};

} // namespace Construction

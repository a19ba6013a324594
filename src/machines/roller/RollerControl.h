#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace Construction {

class VehiclePhysics;

/// A tandem roller's drums: the front drum's steering frame turns with the front-left
/// wheel's steering angle, and each drum rolls about its own x axis with the speed of its
/// side's left wheel (6 degrees per second for each revolution per minute). A roller that
/// stands with its wheels steered turns the front frame and rolls neither drum.
class RollerControl : public platform::Behaviour {
    GW_OBJECT(RollerControl, platform::Behaviour)
public:
    static constexpr float kDegreesPerRpmSecond = 6; ///< one revolution per minute in deg/s

    platform::Ref<platform::Transform> frontRoll;       ///< the front drum
    platform::Ref<platform::Transform> frontRollDevice; ///< the front drum's steering frame
    platform::Ref<platform::Transform> rearRoll;        ///< the rear drum
    platform::Ref<VehiclePhysics> carControl;           ///< found on the first frame

    void Start() override;
    void Update() override;
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"

#include <string>

namespace Construction {

/// The dozer blade's lift and tilt: the push frame turns about its hinge (local x) to raise
/// and drop the blade, the blade itself turns about its own x to pitch its edge, each at a
/// constant speed within its limits while its stick is pushed past the dead zone.
class BulldozerBladeControl : public platform::Behaviour {
    GW_OBJECT(BulldozerBladeControl, platform::Behaviour)
public:
    platform::Ref<platform::Transform> liftFrame; ///< push arms, hinged at the track frame
    platform::Ref<platform::Transform> blade;     ///< pitches about its lower hinge
    std::string liftAxisName = "DozerBladeLift";
    std::string pitchAxisName = "DozerBladePitch";
    float liftMin = -4, liftMax = 18, liftSpeed = 12;    ///< degrees above the start pose
    float pitchMin = -10, pitchMax = 10, pitchSpeed = 8; ///< degrees forward of the start
    platform::Ref<platform::AudioSource> hydraulicSound;

    float liftAngle = 0;
    float pitchAngle = 0;

    void Start() override;
    void Update() override;

private:
    platform::Quaternion liftStart_, bladeStart_;
    bool playHydraulicSound_ = false, currentHydraulicStatus_ = false;
};

} // namespace Construction

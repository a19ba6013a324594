#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"

#include <string>

namespace Construction {

class KDMScoopControl;
class VisualContentStorage;

/// The bucket-wheel machine's work controls besides the wheel switch: the superstructure
/// slews about its vertical axis and the wheel boom luffs about its hinge, each at a constant
/// speed within its limits while its stick is pushed past the dead zone. While the running
/// wheel cuts ground, the cut material rides up the boom's conveyor: one unit every
/// `secondsPerUnit`, and a full belt hands its load on and starts again.
class KDMBoomControl : public platform::Behaviour {
    GW_OBJECT(KDMBoomControl, platform::Behaviour)
public:
    platform::Ref<platform::Transform> superstructure; ///< slews about its local y
    platform::Ref<platform::Transform> boom;           ///< luffs about its local x
    std::string slewAxisName = "KDMSlew";
    std::string boomAxisName = "KDMBoom";
    float slewMin = -90, slewMax = 90, slewSpeed = 4; ///< degrees, degrees a second
    float boomMin = -12, boomMax = 10, boomSpeed = 2; ///< lift above the start, degrees
    platform::Ref<KDMScoopControl> wheel;
    platform::Ref<VisualContentStorage> conveyor;
    float secondsPerUnit = 1.5f;
    platform::Ref<platform::AudioSource> hydraulicSound;

    float slewAngle = 0; ///< from the start pose
    float boomAngle = 0;

    void Start() override;
    void Update() override;

    /// Turns a joint angle by the stick: speed × dt towards the pushed side, stopping exactly
    /// at the limit. True when it moved.
    static bool Step(float stick, float& angle, float min, float max, float speed, float dt);

private:
    platform::Quaternion slewStart_, boomStart_;
    float cutTime_ = 0;
    bool playHydraulicSound_ = false, currentHydraulicStatus_ = false;
};

} // namespace Construction

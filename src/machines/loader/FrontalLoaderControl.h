#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

#include <string>

namespace Construction {

class ScoopControl;

/// A wheel loader's lifting arm and bucket. Each turns about its local x axis from the pose
/// it had on the first frame, at a constant speed while its stick is pushed past 0.6 either
/// way, and stops at its limits: the arm between 0 (lowered) and 70 degrees, the bucket
/// between -110 (tipped forward, dumping) and 40 degrees (curled back, holding its load).
class FrontalLoaderControl : public platform::Behaviour {
    GW_OBJECT(FrontalLoaderControl, platform::Behaviour)
public:
    static constexpr float ARM_ANGLE_MIN = 0;       ///< degrees
    static constexpr float ARM_ANGLE_MAX = 70;      ///< degrees
    static constexpr float ARM_SPEED = 10;          ///< degrees per second
    static constexpr float SCOOP_ANGLE_MIN = -110;  ///< degrees
    static constexpr float SCOOP_ANGLE_MAX = 40;    ///< degrees
    static constexpr float SCOOP_SPEED = 20;        ///< degrees per second
    static constexpr float JOYSTICK_EPSILON = 0.6f; ///< stick deflection that moves nothing

    platform::Ref<platform::Transform> arm; ///< the lifting arm
    platform::Ref<ScoopControl> scoop;      ///< the bucket; its object's transform turns
    std::string armAxisName;                ///< joystick axis of the arm
    std::string scoopAxisName;              ///< joystick axis of the bucket
    platform::Quaternion startArmRotate;    ///< the arm's local rotation on the first frame
    float currentArmAngle = 0;              ///< degrees from the first frame's pose
    platform::Quaternion startScoopRotate;  ///< the bucket's local rotation on the first frame
    float currentScoopAngle = 0;            ///< degrees from the first frame's pose

    /// Turns the arm by `incrementDegree`, kept within ARM_ANGLE_MIN..ARM_ANGLE_MAX.
    void RotateMainArm(float incrementDegree);
    /// Turns the bucket by `incrementDegree`, kept within SCOOP_ANGLE_MIN..SCOOP_ANGLE_MAX.
    void RotateScoop(float incrementDegree);

    void Start() override;
    void Update() override;

private:
    platform::Transform* ScoopTransform() const;
};

} // namespace Construction

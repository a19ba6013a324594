#pragma once

#include "base/PlatformFwd.h"
#include "machines/excavator/ExcavatorFrame.h"
#include "machines/excavator/ExcavatorOperations.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <string>

namespace Construction {

class GUIController;

/// A quarry excavator's working equipment: like the excavator's, except that the second arm
/// slides along its local y axis between absolute positions instead of turning.
class QuarryExcavatorController : public platform::Behaviour,
                                  public ExcavatorOperations<QuarryExcavatorController> {
    GW_OBJECT(QuarryExcavatorController, platform::Behaviour)
public:
    platform::Ref<platform::Transform> holeArm;       ///< the boom
    platform::Ref<platform::Transform> smallArm;      ///< the sliding arm
    platform::Ref<platform::Transform> scoop;         ///< the bucket
    platform::Ref<platform::Transform> tower;         ///< the swinging upper body
    platform::Ref<platform::MeshRenderer> leftTrack;  ///< belt whose texture offset runs
    platform::Ref<platform::MeshRenderer> rightTrack; ///< belt whose texture offset runs
    std::string armInputAxis;                         ///< joystick axis of the boom
    std::string smallArmInputAxis;                    ///< joystick axis of the sliding arm
    std::string scoopInputAxis;                       ///< joystick axis of the bucket
    float speedOfExcavator = 20; ///< degrees per second per unit of the swing stick
    float angleSpeedOfArm = 20;  ///< degrees per second, boom
    float speedOfArmPos = 1;     ///< scene units per second, sliding arm
    float speedOfScoop = 50;     ///< degrees per second
    float holeArmMaxAngle = 80;  ///< degrees
    float holeArmMinAngle = -30; ///< degrees
    float armMaxPos = 0.8f;      ///< local y of the sliding arm, absolute
    float armMinPos = -0.7f;     ///< local y of the sliding arm, absolute
    float scoopMaxAngle = 0;     ///< degrees, added to initialScoopAngle
    float scoopMinAngle = -80;   ///< degrees, added to initialScoopAngle
    platform::Ref<platform::AudioSource> hydraulicSound; ///< the looping hydraulic noise
    /// Boom limit reference, set on the first frame: the z component of the boom's world
    /// rotation quaternion (-1..1).
    float initialHoleArmAngle = 0;
    float initialSmallArmPos = 0;               ///< the sliding arm's local y on the first frame
    float initialScoopAngle = -9;               ///< degrees, set to -9 on the first frame
    bool playHydraulicSound = false;            ///< some joint moved in this frame
    bool currentHydraulicStatus = false;        ///< the hydraulic sound is on
    platform::Ref<GUIController> guiController; ///< not consulted

    /// Velocity along the heading above which the machine counts as driving.
    static constexpr float kDrivingSpeed = ExcavatorFrame::kDrivingSpeed; ///< m/s

    void Start() override;
    void Update() override;

    /// Slides a joint along its local y within the absolute [min, max] at `speed` units per
    /// second while `axisValue` is past the dead zone; sets `playHydraulicSound` when it moved.
    void ApplyPositionTransform(float axisValue, platform::Transform* joint, float min, float max,
                                float speed);
};

} // namespace Construction

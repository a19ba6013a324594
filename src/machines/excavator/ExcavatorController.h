#pragma once

#include "base/PlatformFwd.h"
#include "machines/excavator/ExcavatorFrame.h"
#include "machines/excavator/ExcavatorOperations.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <string>

namespace Construction {

class GUIController;

/// A tracked excavator's working equipment: a tower swinging without limit, a boom
/// (`holeArm`), a second arm (`smallArm`) and a bucket (`scoop`), each turned about its local
/// z axis within angle limits at a constant speed while its stick is pushed. While the machine
/// rolls along its heading the belts run and the equipment is not operated.
class ExcavatorController : public platform::Behaviour,
                            public ExcavatorOperations<ExcavatorController> {
    GW_OBJECT(ExcavatorController, platform::Behaviour)
public:
    platform::Ref<platform::Transform> holeArm;       ///< the boom
    platform::Ref<platform::Transform> smallArm;      ///< the second arm
    platform::Ref<platform::Transform> scoop;         ///< the bucket
    platform::Ref<platform::Transform> tower;         ///< the swinging upper body
    platform::Ref<platform::MeshRenderer> leftTrack;  ///< belt whose texture offset runs
    platform::Ref<platform::MeshRenderer> rightTrack; ///< belt whose texture offset runs
    std::string armInputAxis;                         ///< joystick axis of the boom
    std::string smallArmInputAxis;                    ///< joystick axis of the second arm
    std::string scoopInputAxis;                       ///< joystick axis of the bucket
    float speedOfExcavator = 20;  ///< degrees per second per unit of the swing stick
    float speedOfArm = 20;        ///< degrees per second, boom and second arm
    float speedOfScoop = 50;      ///< degrees per second
    float holeArmMaxAngle = 80;   ///< degrees
    float holeArmMinAngle = -30;  ///< degrees
    float smallArmMaxAngle = 80;  ///< degrees
    float smallArmMinAngle = -30; ///< degrees
    float scoopMaxAngle = 70;     ///< degrees
    float scoopMinAngle = -70;    ///< degrees
    platform::Ref<platform::AudioSource> hydraulicSound; ///< the looping hydraulic noise
    /// Limit references, set on the first frame: the z component of the joint's world
    /// rotation quaternion (-1..1), added to the limits in degrees.
    float initialHoleArmAngle = 0;
    float initialSmallArmAngle = 0;
    float initialScoopAngle = 0;
    bool playHydraulicSound = false;            ///< some joint moved in this frame
    bool currentHydraulicStatus = false;        ///< the hydraulic sound is on
    platform::Ref<GUIController> guiController; ///< not consulted

    /// Velocity along the heading above which the machine counts as driving.
    static constexpr float kDrivingSpeed = ExcavatorFrame::kDrivingSpeed; ///< m/s

    void Start() override;
    void Update() override;
};

} // namespace Construction

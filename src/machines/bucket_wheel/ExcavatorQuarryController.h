#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "profile/CarType.h"

#include <string>

namespace Construction {

class KDMScoopControl;

/// The bucket-wheel machine's equipment: a tower swinging about its local y axis and a
/// digging part (`scoop`) turned about its local x axis by short tweens towards a target
/// angle that the stick moves. Its body is kinematic exactly in work mode, as every
/// excavator's, so it stands fixed while digging and drives again in drive mode.
class ExcavatorQuarryController : public platform::Behaviour {
    GW_OBJECT(ExcavatorQuarryController, platform::Behaviour)
public:
    platform::Ref<platform::Transform> smallArm;         ///< not moved by this behaviour
    platform::Ref<platform::Transform> scoop;            ///< the digging part
    std::string armInputAxis;                            ///< not consulted
    std::string smallArmInputAxis;                       ///< joystick axis that turns `scoop`
    platform::Ref<platform::Transform> tower;            ///< the swinging upper body
    platform::Ref<KDMScoopControl> scoopControl;         ///< the bucket wheel (not consulted here)
    float speedOfExcavator = 10;                         ///< degrees per second per unit of stick
    float speedOfArm = 10;                               ///< not consulted
    float speedOfScoop = 50;                             ///< degrees per second
    float smallArmMaxDist = 5;                           ///< not consulted
    float smallArmMinDist = -5;                          ///< not consulted
    float scoopMaxAngle = 30;                            ///< degrees, limit of the target x angle
    float scoopMinAngle = -30;                           ///< degrees, limit of the target x angle
    platform::Ref<platform::AudioSource> hydraulicSound; ///< the looping hydraulic noise
    float initialHoleArmAngle = 0;                       ///< not consulted
    float initialSmallArmAngle = 0;                      ///< not consulted
    float initialScoopAngle = 0;                         ///< not consulted
    bool playHydraulicSound = false;                     ///< some joint moved in this frame
    bool currentHydraulicStatus = false;                 ///< the hydraulic sound is on
    CarType typeOfVehicle = CarType::None;               ///< the vehicle's type, read on creation
    platform::Vector3 curRotation; ///< degrees: target local Euler angles of `scoop`

    /// Each frame's tween of the digging part lasts this long.
    static constexpr float kTweenDuration = 0.1f; ///< seconds

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Moves the target x angle against the sign of `controlValue` (a positive stick lowers
    /// it) at full `speed` while it lies inside (min, max) in that direction, then tweens
    /// `part` towards the target; the tween starts every frame, also when nothing moved.
    void ApplyRotationTween(float controlValue, platform::Transform* part, float min, float max,
                            float speed);
    /// Plays or stops the hydraulic noise.
    void HydraulicSound(bool enable);
};

} // namespace Construction

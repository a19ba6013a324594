#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace Construction {

/// The chase view on the main camera: it follows a vehicle from behind and above, turning and
/// rising after it with some lag, and looks at a point just above the vehicle.
class VehicleCamera : public platform::Behaviour {
    GW_OBJECT(VehicleCamera, platform::Behaviour)
public:
    platform::Ref<platform::Transform> playerCar; ///< the vehicle followed
    float distance = 8;                           ///< m behind the vehicle
    float height = 3;                             ///< m above the vehicle
    float heightOffset = 1;    ///< m above the vehicle's origin that the camera looks at
    float rotationDamping = 3; ///< 1/s, how fast the view turns after the vehicle
    float heightDamping = 2;   ///< 1/s, how fast the view rises and falls after the vehicle

    void SetTarget(platform::Transform* target) { playerCar = target; }
    /// Puts the camera straight behind its target at once (after a spawn).
    void Init();

    void LateUpdate() override;

private:
    void Place(float yaw, float y);
    float currentYaw_ = 0;
    float currentHeight_ = 0;
};

} // namespace Construction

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

    void SetTarget(platform::Transform* target);
    /// Puts the camera straight behind its target at once (after a spawn).
    void Init();

    /// Half the diagonal of the box round a machine of the depot's usual size (the
    /// excavator, the truck), in metres: the views are tuned for it.
    static constexpr float kReferenceSize = 6.0f;
    /// How much farther the chase view stands back from `vehicle` than from a machine of the
    /// reference size: 1 up to that size, then the half diagonal of the box round its meshes
    /// over kReferenceSize, at most 10 (a 90 m bucket-wheel machine).
    static float SizeScale(const platform::Transform* vehicle);
    /// The scale in force for the current target.
    float sizeScale() const { return sizeScale_; }
    /// For a vehicle that sets the view's distances itself: they are taken as given, not
    /// scaled by its size, until the next target.
    void UseDistancesAsGiven() { sizeScale_ = 1; }

    void LateUpdate() override;

private:
    void Place(float yaw, float y);
    float currentYaw_ = 0;
    float currentHeight_ = 0;
    float sizeScale_ = 1;
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// Keeps a vehicle's own camera out of the vehicle: a camera looking at a pivot from
/// `distance` along `back` is moved further out along that line until it is clear of every
/// collider of the vehicle's hierarchy (a tipped body, a raised arm), with a small margin for
/// the near plane. Other objects are not looked at: the ground and the scenery may hide the
/// vehicle, as they always have.
class VehicleClearance {
public:
    /// Metres kept between the camera and the vehicle's surface.
    static constexpr float Margin = 0.6f;

    /// The distance at which the camera is clear; `distance` itself when nothing of the
    /// vehicle lies on the line from the pivot out to the camera (or without a vehicle).
    /// `back` is a unit vector from the pivot towards the camera.
    static float Distance(platform::Transform* vehicle, const platform::Vector3& pivot,
                          const platform::Vector3& back, float distance);
};

} // namespace Construction

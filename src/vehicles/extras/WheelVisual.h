#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// Puts a wheel's model where its physics wheel is: up and down with the suspension, turned
/// with the steering and spinning as it rolls. `offset` moves the model along the vehicle (a
/// second axle of a tandem that shares one physics wheel); `modelEuler` is the model's own
/// rest rotation (a cylinder laid on its side).
class WheelVisual : public platform::Behaviour {
    GW_OBJECT(WheelVisual, platform::Behaviour)
public:
    platform::Ref<platform::WheelCollider> wheel;
    platform::Vector3 offset;     ///< m, in the vehicle's frame
    platform::Vector3 modelEuler; ///< degrees

    void LateUpdate() override;
};

} // namespace Construction

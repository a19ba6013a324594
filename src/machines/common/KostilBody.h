#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// A stabiliser for a rigid body that the wheel physics can jolt: on alternate physics steps
/// it records the body's velocity and checks it. A check that finds the velocity changed by
/// more than `RangeLimitChange` since the last check puts back the velocity from before the
/// jump, damped by `downChange` (by its square when the jump is twice the limit or more),
/// and every check limits the turn rate about the vertical to `angularChange`.
///
/// The velocity before the first check is `oldVelosVector3` as the template leaves it
/// (zero by default), so a body already moving faster than the limit when the stabiliser
/// starts is stopped at its first check.
class KostilBody : public platform::Behaviour {
    GW_OBJECT(KostilBody, platform::Behaviour)
public:
    platform::Vector3 curentVelosVector3;             ///< velocity at the last recording step
    platform::Vector3 oldVelosVector3;                ///< velocity left after the last check
    platform::Ref<platform::Rigidbody> SelfRigidbody; ///< the body being stabilised
    float RangeLimitChange = 0.5f; ///< m/s of velocity jump above which the body is damped
    float downChange = 0.9f;       ///< damping factor of a jump
    float angularChange = 0.1f;    ///< rad/s, limit of the yaw rate
    bool isTrailer = false;        ///< not consulted
    platform::Ref<platform::Rigidbody> carRigidbody; ///< not consulted
    bool isBot = true;                               ///< not consulted
    platform::Vector3 currentVel; ///< velocity when last enabled; not consulted afterwards

    /// The recording step: remembers the body's velocity.
    void Record();
    /// The checking step: damps a jump since the last check and limits the yaw rate.
    void Check();

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine Stabilise();

    platform::RoutineId routine_ = 0;
};

} // namespace Construction

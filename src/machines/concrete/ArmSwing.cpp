/*
 * Turns an arm about its local x axis at a rate that also sets the speed, while keeping the
 * caller's angle in step.
 */
#include "machines/concrete/ArmSwing.h"

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace Construction {

bool ArmSwing::Step(float rate, platform::Transform* arm, float minAngle, float maxAngle,
                    float& angle, float deltaTime) {
    // The limit is tested before the step: 29.9 plus 0.2 passes a maximum of 30.
    const bool raising = rate > kMinRate && angle < maxAngle;
    const bool lowering = rate < -kMinRate && angle > minAngle;
    if (!raising && !lowering) return false;
    const float step = deltaTime * rate;
    angle += step;
    if (arm)
        arm->SetLocalRotation(arm->localRotation() *
                              platform::Quaternion::AngleAxis(step, platform::Vector3(1, 0, 0)));
    return true;
}

} // namespace Construction

/*
 * Moves one joint by one frame's step, either turning it about local z or sliding it along local
 * y. The stick gives only the direction, and the result tells the caller whether the joint moved.
 */
#include "machines/common/JointMotion.h"

#include "platform/core/Transform.h"

namespace Construction {

float JointMotion::CurrentAngle(const platform::Transform& joint) {
    float angle = joint.localEulerAngles().z;
    // An angle of 350 becomes -10, so it can be compared with negative limits.
    return angle > 180 ? angle - 360 : angle;
}

bool JointMotion::Turn(float axisValue, platform::Transform& joint, float minAngle, float maxAngle,
                       float speed, float deltaTime) {
    float current = CurrentAngle(joint);
    float step;
    // With maxAngle 45, an angle of 44.9 and a step of 0.6, the joint ends at 45.5 and the next
    // upward call is refused.
    if (axisValue > kDeadZone && maxAngle > current)
        step = speed * deltaTime;
    else if (axisValue < -kDeadZone && minAngle < current)
        step = -speed * deltaTime;
    else
        return false;
    platform::Vector3 euler = joint.localEulerAngles();
    joint.SetLocalEulerAngles({euler.x, euler.y, euler.z + step});
    return true;
}

bool JointMotion::Slide(float axisValue, platform::Transform& joint, float minPosition,
                        float maxPosition, float speed, float deltaTime) {
    platform::Vector3 position = joint.localPosition();
    if (axisValue > kDeadZone && maxPosition > position.y)
        position.y += speed * deltaTime;
    else if (axisValue < -kDeadZone && minPosition < position.y)
        position.y -= speed * deltaTime;
    else
        return false;
    joint.SetLocalPosition(position);
    return true;
}

} // namespace Construction

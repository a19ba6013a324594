/*
 * Turns a stick value into a signed step and adds such steps to a limited angle. The caller keeps
 * the start rotation and the current angle between frames.
 */
#include "machines/common/LimitedTurn.h"

#include <algorithm>

namespace Construction::LimitedTurn {

float StickStep(float axisValue, float speed, float deltaTime) {
    if (axisValue < -kStickEpsilon) return -speed * deltaTime;
    if (axisValue > kStickEpsilon) return speed * deltaTime;
    return 0;
}

platform::Quaternion Turn(const platform::Quaternion& start, float& currentAngle, float increment,
                          float minAngle, float maxAngle) {
    // With a maximum of 30, 28 plus 5 gives 30.
    currentAngle = std::clamp(currentAngle + increment, minAngle, maxAngle);
    return start * platform::Quaternion::AngleAxis(-currentAngle, platform::Vector3(1, 0, 0));
}

} // namespace Construction::LimitedTurn

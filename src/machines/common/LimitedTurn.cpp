#include "machines/common/LimitedTurn.h"

#include <algorithm>

namespace Construction::LimitedTurn {

float StickStep(float axisValue, float speed, float deltaTime) {
    if (axisValue < -kStickEpsilon) return -speed * deltaTime;
    if (axisValue > kStickEpsilon) return speed * deltaTime;
    return 0;
}

bool StepAngle(float axisValue, float& angle, float minAngle, float maxAngle, float speed,
               float deltaTime) {
    const float step = StickStep(axisValue, speed, deltaTime);
    float next = angle;
    if (step > 0)
        next = std::min(maxAngle, angle + step);
    else if (step < 0)
        next = std::max(minAngle, angle + step);
    const bool moved = next != angle;
    angle = next;
    return moved;
}

platform::Quaternion Turn(const platform::Quaternion& start, float& currentAngle, float increment,
                          float minAngle, float maxAngle) {
    currentAngle = std::clamp(currentAngle + increment, minAngle, maxAngle);
    return start * platform::Quaternion::AngleAxis(-currentAngle, platform::Vector3(1, 0, 0));
}

} // namespace Construction::LimitedTurn

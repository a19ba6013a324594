#pragma once

#include "base/PlatformFwd.h"

namespace Construction {

/// Moving the hydraulic joints of digging machines: a joint moves at a constant speed while
/// its stick is pushed past the dead zone, and only while it has not yet reached the limit
/// in that direction. The limit is tested before the step, so a joint can pass its limit by
/// at most one frame's step.
class JointMotion {
public:
    /// Stick values within +-kDeadZone do not move a joint.
    static constexpr float kDeadZone = 0.6f;

    /// A joint's angle about its local z axis, in -180..180 degrees.
    static float CurrentAngle(const platform::Transform& joint);

    /// Turns `joint` about its local z axis by `speed` × `deltaTime` degrees: up while
    /// `axisValue` is above the dead zone and the angle below `maxAngle`, down while it is
    /// below the negative dead zone and the angle above `minAngle`. Local x and y angles are
    /// kept. Returns true when the joint moved.
    static bool Turn(float axisValue, platform::Transform& joint, float minAngle, float maxAngle,
                     float speed, float deltaTime);

    /// The same rule along the joint's local y position with absolute limits, `speed` in
    /// scene units per second; local x and z are kept. Returns true when the joint moved.
    static bool Slide(float axisValue, platform::Transform& joint, float minPosition,
                      float maxPosition, float speed, float deltaTime);
};

} // namespace Construction

#pragma once

#include "platform/math/Quaternion.h"

namespace Construction {

/// A part turned about its local x axis within fixed limits, as the loader's arm and bucket
/// and a dump body are: its angle counts from the rotation it had on the first frame, and a
/// positive angle lifts the part's front (a turn of minus the angle about x).
namespace LimitedTurn {

/// A stick moves a limited part only when deflected further than this either way; 0.6
/// itself does not move it.
inline constexpr float kStickEpsilon = 0.6f;

/// The step a stick asks for this frame: -speed × dt below -kStickEpsilon, +speed × dt
/// above kStickEpsilon, nothing otherwise.
float StickStep(float axisValue, float speed, float deltaTime);

/// Adds `increment` to `currentAngle`, clamps it to [minAngle, maxAngle] and returns the
/// part's new local rotation: `start` followed by a turn of minus that angle about local x.
platform::Quaternion Turn(const platform::Quaternion& start, float& currentAngle, float increment,
                          float minAngle, float maxAngle);

} // namespace LimitedTurn

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"

namespace Construction {

/// The hinged arms of the concrete pump's boom and the paver's screed: an arm turns about its
/// own local x axis at a signed rate while its accumulated angle is still short of the limit
/// it moves towards. The step is not clamped, so the last one may carry the arm up to one
/// frame's step past the limit; from there it moves only back.
namespace ArmSwing {

/// Rates this close to zero do not move an arm.
inline constexpr float kMinRate = 1e-4f;

/// Turns `arm` by rate × deltaTime degrees about its local x axis and adds the step to
/// `angle`, unless the arm already stands at or past the limit in the direction of `rate`.
/// Returns true when the arm moved. A missing arm still counts its angle.
bool Step(float rate, platform::Transform* arm, float minAngle, float maxAngle, float& angle,
          float deltaTime);

} // namespace ArmSwing

} // namespace Construction

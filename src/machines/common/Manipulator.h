#pragma once

#include "base/PlatformFwd.h"
#include "vehicles/controls/ManipulatorState.h"

namespace platform {
class LineRenderer;
}

namespace Construction {

/// The rules every operated machine (cranes, drilling rigs, the girder launcher, the concrete
/// and asphalt machines) shares for its levers and its cables.
namespace Manipulator {

/// A lever's raw value (0..1) as a joint state: above 0.6 `Up`, below 0.4 `Down`, otherwise
/// (0.4 and 0.6 included) `Zero`.
ManipulatorState StateFor(float value);

/// How far a joint in `state` moves this frame: +speed × deltaTime for `Up`, -speed ×
/// deltaTime for `Down`, nothing for `Zero`.
float Step(ManipulatorState state, float speed, float deltaTime);

/// Draws a cable as one straight line of exactly two points: from the world position of
/// `top` to that of `hanging`. A missing renderer is skipped.
void UpdateCable(platform::LineRenderer* line, const platform::Transform& top,
                 const platform::Transform& hanging);

} // namespace Manipulator

} // namespace Construction

/*
 * Gives operated machines their lever and cable rules. A raw lever value becomes a state through
 * StateFor, and Step turns that state into a signed amount for the frame; UpdateCable stands apart
 * and only redraws a line.
 */
#include "machines/common/Manipulator.h"

#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "vehicles/controls/ManipulatorControl.h"

namespace Construction::Manipulator {

ManipulatorState StateFor(float value) { return ManipulatorControl::StateFor(value); }

float Step(ManipulatorState state, float speed, float deltaTime) {
    switch (state) {
    case ManipulatorState::Up:
        return speed * deltaTime;
    case ManipulatorState::Down:
        return -speed * deltaTime;
    case ManipulatorState::Zero:
        break;
    }
    return 0.0f;
}

void UpdateCable(platform::LineRenderer* line, const platform::Transform& top,
                 const platform::Transform& hanging) {
    if (line == nullptr) return;
    // The count is set first so that indices 0 and 1 exist.
    line->SetPositionCount(2);
    line->SetPosition(0, top.position());
    line->SetPosition(1, hanging.position());
}

} // namespace Construction::Manipulator

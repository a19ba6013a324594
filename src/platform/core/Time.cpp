/*
 * Reads and sets the clocks of the current world, so there must be one. During a fixed step, the
 * delta and the time switch to the fixed clock, letting the same code run in either phase.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace platform {

namespace {
TimeState& Clock() { return World::Current().time; }
} // namespace

float Time::deltaTime() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
// The step stays positive: 0 or -1 is stored as 0.0001 seconds.
void Time::SetFixedDeltaTime(float seconds) { Clock().fixedDeltaTime = std::max(seconds, 1e-4f); }
float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = std::max(scale, 0.0f); }
float Time::time() {
    const TimeState& t = Clock();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
uint64_t Time::frameCount() { return Clock().frameCount; }

} // namespace platform

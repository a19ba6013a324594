#pragma once

#include <cstdint>

namespace platform {

/// Timed waits count as reached this close to their end: frame times such as 0.02 s are not
/// exact in binary, and fifty of them must still make one second.
inline constexpr double kTimeTolerance = 1e-5;

/// The clocks of a world, advanced by the frame driver.
struct TimeState {
    float deltaTime = 0;         ///< scaled seconds of this frame
    float unscaledDeltaTime = 0; ///< real seconds of this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    /// Most fixed steps one frame may run. A slow frame runs as many steps as its real time
    /// asks for, so game time keeps up with the clock even at a few frames per second; only
    /// beyond this (a machine too slow for the physics, a hitch of seconds) is the rest
    /// dropped, so that catching up never makes the next frame slower still.
    int maximumFixedStepsPerFrame = 30;
    double time = 0;         ///< scaled seconds since start (in fixed steps: the fixed clock)
    double unscaledTime = 0; ///< real seconds since start
    double fixedTime = 0;    ///< scaled time of the last fixed step
    double frameTime = 0;    ///< scaled time at the start of this frame's Update
    double accumulator = 0;  ///< scaled time not yet taken by fixed steps
    double droppedTime = 0;  ///< scaled seconds dropped by the step cap since the last log line
    double lastDropLog = -1; ///< unscaled time of that line (-1: none yet)
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// Static access to the current world's clocks.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    /// Scales game time: 0 freezes physics and every scaled wait; negative values count as 0.
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static uint64_t frameCount();
};

} // namespace platform

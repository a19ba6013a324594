// The frame order of the engine, in one place:
//
//   frame start hooks (input)
//   fixed steps, as many as the scaled time allows (up to the cap per frame), each:
//       Start of new behaviours, FixedUpdate, physics step and its messages (hook),
//       routines waiting for the physics step
//   Start of new behaviours, Update
//   routines (seconds, next frame, conditions), delayed calls, tweens
//   Start of new behaviours, LateUpdate
//   drawing (hook)
//   end of frame: destruction, then a requested scene load
//
// Every call into a behaviour goes through GuardedCall: an exception ends that call and is
// logged, and the frame goes on with the next behaviour.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

template <class Call> void World::RunPhase(const char* phase, Call call) {
    // Behaviours added during the phase are not called until the next one (they have not
    // started yet); the list is read by index because it may grow.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour && behaviour->runnable_)
            GuardedCall(phase, behaviour, [&call, behaviour] { call(behaviour); });
    }
}

void World::RunUpdatePhase() {
    RunPhase("Update", [](Behaviour* b) { b->Update(); });
}

void World::RunFixedStep() {
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    ++fixedStepCount_;
    FlushStarts();
    RunPhase("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
    RunHooks(FrameHook::PhysicsStep);
    RunRoutines(true);
    time.inFixedStep = false;
}

void World::DropUntakenSteps() {
    // Whole steps beyond the cap are given up; the fraction of a step stays for the next
    // frame. The frame's time shrinks by as much, so that every clock (Update's deltaTime,
    // timed waits, fixed time) agrees on the game time that was actually simulated.
    double whole = std::floor((time.accumulator + 1e-7) / time.fixedDeltaTime);
    double dropped = whole * time.fixedDeltaTime;
    time.accumulator = std::max(time.accumulator - dropped, 0.0);
    time.deltaTime = std::max(time.deltaTime - static_cast<float>(dropped), 0.0f);
    time.droppedTime += dropped;
    // One line at most every few seconds: a slow machine would otherwise fill the log.
    const double logPeriod = 5;
    if (time.lastDropLog < 0 || time.unscaledTime - time.lastDropLog >= logPeriod) {
        Log::Warning("Frames are too slow for the game clock: " +
                     std::to_string(static_cast<int>(std::lround(time.droppedTime * 1000))) +
                     " ms of game time dropped (at most " +
                     std::to_string(time.maximumFixedStepsPerFrame) +
                     " fixed steps run in one frame)");
        time.droppedTime = 0;
        time.lastDropLog = time.unscaledTime;
    }
}

void World::RunFrame(float deltaTime) {
    float unscaled = std::max(deltaTime, 0.0f);
    time.unscaledDeltaTime = unscaled;
    time.unscaledTime += unscaled;
    time.deltaTime = unscaled * time.timeScale;
    ++time.frameCount;

    RunHooks(FrameHook::FrameStart);

    time.accumulator += time.deltaTime;
    // A small tolerance keeps a frame of exactly one fixed step from being split by rounding.
    const double tolerance = 1e-7;
    int steps = 0;
    while (time.fixedDeltaTime > 0 && time.accumulator + tolerance >= time.fixedDeltaTime) {
        if (steps == time.maximumFixedStepsPerFrame) {
            DropUntakenSteps();
            break;
        }
        time.accumulator -= time.fixedDeltaTime;
        RunFixedStep();
        ++steps;
    }
    time.time += time.deltaTime;
    time.frameTime = time.time;

    FlushStarts();
    RunUpdatePhase();
    RunRoutines(false);
    RunInvokes();
    RunTweens();
    FlushStarts();
    RunPhase("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });

    RunHooks(FrameHook::Render);

    FlushDestroyed();
    AdvanceSceneLoad();
}

} // namespace platform

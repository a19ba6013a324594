#pragma once

#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// One goal of a mission and the base of every task type: counts the steps still needed,
/// shows the count on the step counter, runs its extensions and its own hooks, and reports
/// its end to the mission.
///
/// A task reports its end exactly once per start: a step (direct or a pending delayed
/// "NextStep") that arrives after the task finished or was interrupted is ignored, and an
/// interrupted task never reports.
class Task : public platform::Behaviour {
    GW_OBJECT(Task, platform::Behaviour)
public:
    int stepsCount = 0;      ///< steps that finish the task
    std::string description; ///< localisation key of what to do; may be empty
    platform::Ref<platform::Transform> targetPoint; ///< shown on the map while running
    std::function<void(bool)> onFinishTask;
    std::vector<ITaskExtension*> taskPreparing; ///< extensions among the children
    int currentStepsCount = 0;                  ///< steps still needed

    platform::Transform* TargetPoint() const { return targetPoint.get(); }
    bool IsRunning() const { return running_; }

    void Awake() override;
    void StartTask(std::function<void(bool)> onFinish);
    void NextStep();
    bool IsLastStep() const { return currentStepsCount < 2; }
    void FinishTask(bool isSuccess);
    void InterruptTask();
    /// A task destroyed while connected lets go of what it listens to.
    void OnDestroy() override { Disconnect(); }

protected:
    virtual void OnStart() {}
    /// The task's own finish hook (finished or interrupted); by default it disconnects.
    virtual void OnFinish() { Disconnect(); }
    /// Detaches the task type from the zones, helpers or objects it listens to; safe to call
    /// when not connected.
    virtual void Disconnect() {}
    /// One progress event of a task type: the next step at once, or, on the last step, the
    /// step as a delayed call after `lastStepDelay` seconds.
    void AdvanceStep(float lastStepDelay) {
        if (currentStepsCount > 1)
            NextStep();
        else
            Invoke("NextStep", lastStepDelay);
    }

private:
    void CollectExtensions();
    void UpdateCounter() const;
    /// The task's own finish hook and its extensions' finish steps; clears running state and
    /// pending steps.
    void Stop();
    bool running_ = false;
};

} // namespace Construction

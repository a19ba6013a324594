#include "missions/Task.h"

#include "cameras/CameraOrbit.h"
#include "gui/GUIController.h"
#include "gui/ScreenInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"

namespace Construction {

GW_REFLECT(Task) {
    t.Field("stepsCount", &Task::stepsCount);
    t.Field("description", &Task::description);
    t.Field("targetPoint", &Task::targetPoint);
    t.Method("NextStep", &Task::NextStep);
}

void Task::Awake() { CollectExtensions(); }

void Task::CollectExtensions() {
    taskPreparing.clear();
    for (platform::Behaviour* behaviour :
         gameObject()->GetComponentsInChildren<platform::Behaviour>(true))
        if (auto* extension = dynamic_cast<ITaskExtension*>(behaviour))
            taskPreparing.push_back(extension);
}

void Task::UpdateCounter() const {
    if (!GUIController::Find()) return;
    if (auto* info = GUIController::Instance()->FindScreenWithCast<ScreenInfo>())
        info->UpdateText(stepsCount, currentStepsCount);
}

namespace {

CameraOrbit* MainOrbit() {
    platform::Camera* camera = platform::Camera::main();
    return camera ? camera->GetComponent<CameraOrbit>() : nullptr;
}

} // namespace

void Task::StartTask(std::function<void(bool)> onFinish) {
    // Gathered again at every start, so that the list matches what the task holds now.
    CollectExtensions();
    platform::Log::Info("Task " + gameObject()->name + " started!");
    // Steps left pending by an earlier run do not count towards this one.
    CancelInvoke("NextStep");
    currentStepsCount = stepsCount;
    onFinishTask = std::move(onFinish);
    running_ = true;
    UpdateCounter();
    // The work view keeps the running task's goal in sight.
    if (CameraOrbit* orbit = MainOrbit()) orbit->workGoal = targetPoint.get();
    for (ITaskExtension* extension : taskPreparing)
        extension->StartTask();
    OnStart();
}

void Task::NextStep() {
    if (!running_) return; // finished or interrupted: a late step changes nothing
    platform::Log::Info("Next step");
    currentStepsCount -= 1;
    UpdateCounter();
    if (currentStepsCount <= 0) FinishTask(true);
}

void Task::Stop() {
    running_ = false;
    CancelInvoke("NextStep");
    if (CameraOrbit* orbit = MainOrbit(); orbit && targetPoint && orbit->workGoal == targetPoint)
        orbit->workGoal.Reset();
    OnFinish();
    for (ITaskExtension* extension : taskPreparing)
        extension->FinishTask();
}

void Task::FinishTask(bool isSuccess) {
    if (!running_) return;
    Stop();
    // Taken out first: the mission may start this same task again from the callback.
    auto callback = std::move(onFinishTask);
    onFinishTask = nullptr;
    if (callback) callback(isSuccess);
}

void Task::InterruptTask() {
    if (!running_) return;
    Stop();
    onFinishTask = nullptr;
}

} // namespace Construction

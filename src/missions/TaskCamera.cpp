/*
 * Plays a camera flight as a task: OnStart launches it, LateUpdate copies the helper's pose to the
 * main camera while it plays, and the finish callback schedules the step.
 */
#include "missions/TaskCamera.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace Construction {

GW_REFLECT(TaskCamera) {
    t.Field("cameraHelper", &TaskCamera::cameraHelper);
    t.Method("OnFinishAnimation", &TaskCamera::OnFinishAnimation);
}

void TaskCamera::OnStart() {
    if (auto* helper = cameraHelper.get()) {
        helper->StartAnimation();
        // The callback holds a Ref and checks it, so it does not rely on the task still existing
        // when the flight ends.
        helper->SetFinishAnimationFunc([self = platform::Ref<TaskCamera>(this)] {
            if (auto* task = self.get()) task->OnFinishAnimation();
        });
    }
    mainCamera = platform::Camera::main();
}

void TaskCamera::Disconnect() {
    if (auto* helper = cameraHelper.get()) helper->ClearFinishAnimationFunc();
}

void TaskCamera::LateUpdate() {
    // Only while the task runs: an interrupted task leaves the camera to whoever drives it next.
    if (!IsRunning()) return;
    auto* helper = cameraHelper.get();
    auto* camera = mainCamera.get();
    if (!helper || !camera || !helper->IsPlaying()) return;
    camera->transform()->SetPositionAndRotation(helper->transform()->position(),
                                                helper->transform()->rotation());
}

// The delayed step goes through Task::NextStep, so Stop cancels it if the task is interrupted
// meanwhile.
void TaskCamera::OnFinishAnimation() { Invoke("NextStep", STEP_DELAY); }

} // namespace Construction

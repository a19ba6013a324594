#pragma once

#include "cameras/CameraHelper.h"
#include "missions/Task.h"
#include "platform/render/Camera.h"

namespace Construction {

/// Finished a second after a scripted camera flight has ended; while the flight plays the main
/// camera follows the flight's pivot.
class TaskCamera : public Task {
    GW_OBJECT(TaskCamera, Task)
public:
    static constexpr float STEP_DELAY = 1.0f;   ///< s, from the flight's end to the step
    platform::Ref<CameraHelper> cameraHelper;   ///< the flight; none: the task never ends itself
    platform::Ref<platform::Camera> mainCamera; ///< the scene's main camera, found at start

    void OnFinishAnimation();
    /// After every Update of the frame, so that the view shows the pivot's pose of this frame.
    void LateUpdate() override;

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

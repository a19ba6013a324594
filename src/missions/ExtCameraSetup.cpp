/*
 * Switches the main camera's background clearing to a solid colour when a task starts and, if
 * asked, back to the skybox when it ends.
 */
#include "missions/ExtCameraSetup.h"

#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"

namespace Construction {

GW_REFLECT(ExtCameraSetup) {
    t.Field("disableSkyBox", &ExtCameraSetup::disableSkyBox);
    t.Field("restoreSkyBox", &ExtCameraSetup::restoreSkyBox);
}

void ExtCameraSetup::StartTask() {
    if (!disableSkyBox) return;
    if (platform::Camera* camera = platform::Camera::main())
        camera->clearFlags = platform::CameraClearFlags::SolidColor;
}

void ExtCameraSetup::FinishTask() {
    // Without disableSkyBox, StartTask changed nothing, so there is nothing to undo. The skybox
    // mode is written outright; the camera's earlier mode is not remembered.
    if (!disableSkyBox || !restoreSkyBox) return;
    if (platform::Camera* camera = platform::Camera::main())
        camera->clearFlags = platform::CameraClearFlags::Skybox;
}

} // namespace Construction

/*
 * Gives the camera marker types their reflection bodies: empty for the plain markers, while
 * CameraButton binds the name SwitchCameraMode to its method.
 */
#include "cameras/CameraMarkers.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(CockpitCamera) {}
GW_REFLECT(WheelCamera) {}
GW_REFLECT(CameraCockpit) {}
GW_REFLECT(CameraLeft) {}
GW_REFLECT(CameraLogger) {}
GW_REFLECT(CameraRight) {}
GW_REFLECT(CameraTop) {}
GW_REFLECT(WorkToolPoint) {}
GW_REFLECT(CameraButton) { t.Method("SwitchCameraMode", &CameraButton::SwitchCameraMode); }

} // namespace Construction

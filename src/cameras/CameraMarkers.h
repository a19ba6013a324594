#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

// Viewpoint markers for the vehicle camera switcher: each only names the object it sits on as
// a viewpoint, and does nothing of its own.

/// Marks the cockpit viewpoint.
class CockpitCamera : public platform::Behaviour {
    GW_OBJECT(CockpitCamera, platform::Behaviour)
};

/// Marks a viewpoint beside a wheel.
class WheelCamera : public platform::Behaviour {
    GW_OBJECT(WheelCamera, platform::Behaviour)
};

/// Marks the cockpit viewpoint of a machine's panel.
class CameraCockpit : public platform::Behaviour {
    GW_OBJECT(CameraCockpit, platform::Behaviour)
};

/// Marks the viewpoint on the left of a machine.
class CameraLeft : public platform::Behaviour {
    GW_OBJECT(CameraLeft, platform::Behaviour)
};

/// Marks the viewpoint of a logging machine.
class CameraLogger : public platform::Behaviour {
    GW_OBJECT(CameraLogger, platform::Behaviour)
};

/// Marks the viewpoint on the right of a machine.
class CameraRight : public platform::Behaviour {
    GW_OBJECT(CameraRight, platform::Behaviour)
};

/// Marks the viewpoint above a machine.
class CameraTop : public platform::Behaviour {
    GW_OBJECT(CameraTop, platform::Behaviour)
};

/// Marks the working point of a machine's tool (a bucket's teeth, a hook): at work the orbit
/// view frames it, and the precision aids measure its height above the ground.
class WorkToolPoint : public platform::Behaviour {
    GW_OBJECT(WorkToolPoint, platform::Behaviour)
};

/// A camera button whose switch does nothing; views are switched by the camera manager.
class CameraButton : public platform::Behaviour {
    GW_OBJECT(CameraButton, platform::Behaviour)
public:
    void SwitchCameraMode() {}
};

} // namespace Construction

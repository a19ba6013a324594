#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace Construction {

class CameraHelper;

/// One recorded pose of an authored camera flight.
struct CameraAnimationKey {
    float time = 0;                     ///< seconds from the start of the flight
    platform::Vector3 localPosition;    ///< world units, in the parent's space
    platform::Quaternion localRotation; ///< in the parent's space ([x,y,z] Euler degrees in data)

    static void Reflect(platform::TypeBuilder<CameraAnimationKey>& t) {
        t.Field("time", &CameraAnimationKey::time);
        t.Field("localPosition", &CameraAnimationKey::localPosition);
        t.Field("localRotation", &CameraAnimationKey::localRotation);
    }
};

/// An authored camera flight: plays a recorded sequence of poses on its own object's local
/// transform when its trigger is set, and tells its target CameraHelper at the end.
///
/// Scene data: { "type": "CameraAnimation", "trigger": "StartMission",
///   "keys": [ { "time": 0, "localPosition": [x,y,z], "localRotation": [x,y,z] }, ... ] }.
/// Between keys the position is interpolated linearly and the rotation spherically; keys are
/// played in order of time. Setting the trigger again restarts the flight from its first key.
/// A flight without keys ends on the frame after its trigger.
class CameraAnimation : public platform::Behaviour {
    GW_OBJECT(CameraAnimation, platform::Behaviour)
public:
    std::vector<CameraAnimationKey> keys;
    std::string trigger = "StartMission"; ///< the trigger name that starts the flight
    /// Told by OnAnimationFinish at the end; the CameraHelper on this object when not set.
    platform::Ref<CameraHelper> target;

    bool isPlaying = false;
    float playTime = 0; ///< seconds into the running flight

    /// Starts the flight from its first key when the name is the trigger; others are ignored.
    void SetTrigger(const std::string& name);

    void Update() override;

private:
    void Apply(float time);
};

} // namespace Construction

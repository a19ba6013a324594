#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// The barrel half of a hydraulic cylinder (also its rod, when the rod is pinned on the other
/// part): after the arms have moved in a frame, it turns its object by the shortest rotation
/// that gives the line from `jointPointSource` to `jointPointDestination` the same direction
/// in its own frame as on the first frame, so it keeps pointing at the other pin with the
/// roll the model gave it. A template that gives `startDirect` (for a modelled cylinder, the
/// axis that points at the other pin) sets the reference itself: then a joint posed before
/// the first frame is followed from that frame on.
class RotateCarHydroMech : public platform::Behaviour {
    GW_OBJECT(RotateCarHydroMech, platform::Behaviour)
public:
    platform::Ref<platform::Transform> jointPointSource;      ///< this end's pin
    platform::Ref<platform::Transform> jointPointDestination; ///< the other end's pin
    /// Source to destination in the object's own frame: measured on the first frame unless
    /// the template gives it.
    platform::Vector3 startDirect;

    /// Turns the object to point at the destination again. Calling it twice in a frame turns
    /// it once: the second call finds it aligned. Nothing without both pins, or while the
    /// pins coincide.
    void Follow();

    void Start() override;
    void LateUpdate() override;

private:
    bool started_ = false;
};

} // namespace Construction

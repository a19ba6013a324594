#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {
class Transform;
}

namespace Construction {

/// One end of a hydraulic cylinder: keeps its object's forward (z) axis aimed at the other
/// end's pin, so a barrel on one part and a rod on the other extend and retract as the joint
/// between the parts turns. `up` (in the parent's frame) fixes the roll; it must not lie
/// along the cylinder. The inner stages of a telescopic cylinder, children of the barrel,
/// slide out evenly along it once the pins are further apart than `retractedLength`.
class HydraulicRam : public platform::Behaviour {
    GW_OBJECT(HydraulicRam, platform::Behaviour)
public:
    platform::Ref<platform::Transform> target;              ///< the other end's pin
    platform::Vector3 up = platform::Vector3(0, 1, 0);      ///< roll hint, parent's frame
    std::vector<platform::Ref<platform::Transform>> stages; ///< telescopic stages, inner last
    float retractedLength = 0;                              ///< m, pin to pin with stages home

    void LateUpdate() override;
    /// Pin to pin distance, m (0 without a target).
    float Length() const;
};

} // namespace Construction

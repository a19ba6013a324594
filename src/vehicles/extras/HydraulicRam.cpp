/*
 * Aims one end of a cylinder at the other end's pin and spreads its stages over the extra length.
 * It works in `LateUpdate`, so joint movement made in Update already counts.
 */
#include "vehicles/extras/HydraulicRam.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(HydraulicRam) {
    t.Field("target", &HydraulicRam::target);
    t.Field("up", &HydraulicRam::up);
    t.Field("stages", &HydraulicRam::stages);
    t.Field("retractedLength", &HydraulicRam::retractedLength);
}

float HydraulicRam::Length() const {
    const platform::Transform* other = target.get();
    if (!other) return 0;
    return (other->position() - transform()->position()).magnitude();
}

void HydraulicRam::LateUpdate() {
    platform::Transform* other = target.get();
    if (!other) return;
    platform::Transform* self = transform();
    platform::Transform* parent = self->parent();
    // LookAt is given a world direction, so the parent's rotation is applied to `up` first;
    // without a parent the two frames are the same.
    platform::Vector3 worldUp = parent ? parent->TransformDirection(up) : up;
    self->LookAt(other->position(), worldUp);
    float extension = std::max(0.0f, Length() - retractedLength);
    for (size_t i = 0; i < stages.size(); ++i) {
        platform::Transform* stage = stages[i].get();
        if (!stage) continue;
        // Two stages at 3 m of extension get shares of 1/3 and 2/3 and sit at 1 m and 2 m.
        float share = static_cast<float>(i + 1) / static_cast<float>(stages.size() + 1);
        stage->SetLocalPosition(platform::Vector3(0, 0, extension * share));
    }
}

} // namespace Construction

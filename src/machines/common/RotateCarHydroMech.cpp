#include "machines/common/RotateCarHydroMech.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/math/Quaternion.h"

namespace Construction {

GW_REFLECT(RotateCarHydroMech) {
    t.Field("jointPointSource", &RotateCarHydroMech::jointPointSource);
    t.Field("jointPointDestination", &RotateCarHydroMech::jointPointDestination);
    t.Field("startDirect", &RotateCarHydroMech::startDirect);
}

namespace {

/// Below this pin distance (m) the direction between the pins means nothing.
constexpr float kMinPinDistance = 1e-4f;

} // namespace

void RotateCarHydroMech::Start() {
    const platform::Transform* source = jointPointSource.get();
    const platform::Transform* destination = jointPointDestination.get();
    if (!source || !destination) {
        platform::Log::Error("RotateCarHydroMech on " + GetName() + ": a joint point is missing");
        return;
    }
    // A direction the template gives (the model's axis that points at the other pin) is
    // kept, so that a joint posed before the first frame does not leave the cylinder aimed
    // where the pin was in the model.
    if (startDirect.magnitude() <= kMinPinDistance)
        startDirect =
            transform()->InverseTransformDirection(destination->position() - source->position());
    started_ = startDirect.magnitude() > kMinPinDistance;
}

void RotateCarHydroMech::Follow() {
    if (!started_) return;
    const platform::Transform* source = jointPointSource.get();
    const platform::Transform* destination = jointPointDestination.get();
    if (!source || !destination) return;
    platform::Transform* self = transform();
    platform::Vector3 now =
        self->InverseTransformDirection(destination->position() - source->position());
    if (now.magnitude() <= kMinPinDistance) return;
    self->SetLocalRotation(self->localRotation() *
                           platform::Quaternion::FromToRotation(startDirect, now));
}

void RotateCarHydroMech::LateUpdate() { Follow(); }

} // namespace Construction

/*
 * Slides a cylinder's rod as its two pins part or close. Start measures the pin distance and the
 * local position that serve as the reference, and Follow, run from LateUpdate, places the object
 * anew from them each frame.
 */
#include "machines/common/MoveCarHydroMech.h"

#include "machines/common/RotateCarHydroMech.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(MoveCarHydroMech) {
    t.Field("jointPointSource", &MoveCarHydroMech::jointPointSource);
    t.Field("jointPointDestination", &MoveCarHydroMech::jointPointDestination);
    t.Field("startPosition", &MoveCarHydroMech::startPosition);
    t.Field("startDistance", &MoveCarHydroMech::startDistance);
    t.Field("travelShare", &MoveCarHydroMech::travelShare);
}

void MoveCarHydroMech::Start() {
    const platform::Transform* source = jointPointSource.get();
    const platform::Transform* destination = jointPointDestination.get();
    if (!source || !destination) {
        platform::Log::Error("MoveCarHydroMech on " + GetName() + ": a joint point is missing");
        return;
    }
    startDistance = (destination->position() - source->position()).magnitude();
    startPosition = transform()->localPosition();
    // Set only once both pins have been measured; until then Follow does nothing.
    started_ = true;
}

void MoveCarHydroMech::Follow() {
    if (!started_) return;
    const platform::Transform* source = jointPointSource.get();
    const platform::Transform* destination = jointPointDestination.get();
    if (!source || !destination) return;
    platform::Transform* self = transform();
    platform::Transform* parent = self->parent();
    // The barrel turns first because the pin line is converted into its frame below; converting
    // before the turn would use a stale frame.
    if (parent)
        if (auto* barrel = parent->gameObject()->GetComponent<RotateCarHydroMech>())
            barrel->Follow();
    platform::Vector3 line = destination->position() - source->position();
    float length = line.magnitude();
    // Avoids dividing by a length near zero; the object keeps its last position.
    if (length <= 1e-4f) return;
    platform::Vector3 direction =
        (parent ? parent->InverseTransformDirection(line) : line) / length;
    // With a start distance of 2, a length of 2.5 and a share of 0.5, the object sits 0.25 along
    // the line from startPosition; a shorter length gives a negative slide.
    self->SetLocalPosition(startPosition + direction * ((length - startDistance) * travelShare));
}

void MoveCarHydroMech::LateUpdate() { Follow(); }

} // namespace Construction

#include "navigation/NavigationArrow.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace Construction {

GW_REFLECT(NavigationArrow) { t.Field("currentTarget", &NavigationArrow::currentTarget); }

void NavigationArrow::Update() {
    platform::Transform* target = currentTarget.get();
    if (!target) return;
    platform::Transform* self = transform();
    using platform::Quaternion;
    using platform::Vector3;

    // Level: take the arrow's up back to the world's up, which also removes last frame's tilt.
    Quaternion rotation = Quaternion::FromToRotation(self->up(), Vector3::up()) * self->rotation();
    self->SetRotation(rotation);

    Vector3 direction = target->position() - self->position();
    direction.y = 0;
    // A target straight above or below gives no heading: keep the levelled heading.
    if (direction.sqrMagnitude() > 1e-12f) {
        direction = direction.normalized();
        Quaternion wanted = Quaternion::FromToRotation(self->forward(), direction) * rotation;
        rotation =
            Quaternion::RotateTowards(rotation, wanted, turnSpeed * platform::Time::deltaTime());
        self->SetRotation(rotation);
    }

    self->SetRotation(rotation * Quaternion::AngleAxis(-tiltAngle, Vector3::right()));
}

} // namespace Construction

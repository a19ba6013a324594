/*
 * Gives a sphere collider its reflected fields and a world box enclosing it.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(SphereCollider) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

Bounds SphereCollider::ComputeWorldBounds() const {
    Vector3 scale = transform()->lossyScale();
    // Absolute values keep mirrored scales positive: radius 0.5 at scale (1, 2, -3) gives r = 1.5.
    float r =
        std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return Bounds(transform()->TransformPoint(center), Vector3(2 * r, 2 * r, 2 * r));
}

} // namespace platform

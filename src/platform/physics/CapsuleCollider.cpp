/*
 * Turns the capsule's local fields into a world segment and radius, then derives the axis-aligned
 * box from those. The segment already carries the object's rotation and scale, so the box needs
 * only a minimum, a maximum and the radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(CapsuleCollider) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    Vector3 scale = transform()->lossyScale();
    Vector3 s = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    int axis = std::clamp(direction, 0, 2);
    float axisScale = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    // The section stays round, so the larger cross scale wins: along y, scale (1, 1, 3) triples
    // the radius.
    float radialScale = axis == 0   ? std::max(s.y, s.z)
                        : axis == 1 ? std::max(s.x, s.z)
                                    : std::max(s.x, s.y);
    worldRadius = std::fabs(radius) * radialScale;
    // Both caps are part of the height: height 2 and radius 0.5 at scale 1 leave 0.5 here. A
    // capsule shorter than its diameter becomes a sphere.
    float half = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - worldRadius);
    Vector3 localAxis = axis == 0   ? Vector3::right()
                        : axis == 1 ? Vector3::up()
                                    : Vector3::forward();
    Vector3 c = transform()->TransformPoint(center);
    Vector3 dir = transform()->rotation() * localAxis;
    a = c - dir * half;
    b = c + dir * half;
}

Bounds CapsuleCollider::ComputeWorldBounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Bounds box;
    box.SetMinMax(Vector3::Min(a, b) - Vector3(r, r, r), Vector3::Max(a, b) + Vector3(r, r, r));
    return box;
}

} // namespace platform

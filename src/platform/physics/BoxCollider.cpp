/*
 * Publishes the box's two fields by name and computes its world axis-aligned box from the object's
 * current matrix, keeping no result between calls.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(BoxCollider) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

Bounds BoxCollider::ComputeWorldBounds() const {
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 worldCenter = m.MultiplyPoint3x4(center);
    Vector3 half = size * 0.5f;
    // The box's extents along each world axis: |M| times the local half size.
    Vector3 extents;
    // Absolute values stop turned or mirrored axes from cancelling out: half sizes (1, 2, 0)
    // turned 90 degrees about z give extents (2, 1, 0).
    for (int row = 0; row < 3; ++row) {
        float e = std::fabs(m(row, 0)) * std::fabs(half.x) +
                  std::fabs(m(row, 1)) * std::fabs(half.y) +
                  std::fabs(m(row, 2)) * std::fabs(half.z);
        (row == 0 ? extents.x : row == 1 ? extents.y : extents.z) = e;
    }
    Bounds b;
    b.center = worldCenter;
    b.extents = extents;
    return b;
}

} // namespace platform

#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height` is the full
/// length including the rounded ends.
class CapsuleCollider : public Collider {
    GW_OBJECT(CapsuleCollider, Collider)
public:
    Vector3 center;      ///< m, local
    float radius = 0.5f; ///< m, local
    float height = 2.0f; ///< m, local, end to end
    int direction = 1;   ///< axis: 0 x, 1 y, 2 z

    Bounds ComputeWorldBounds() const override;
    /// World radius and the two end-sphere centres (shared by the shape and the bounds).
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
};

} // namespace platform

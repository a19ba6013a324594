#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere around `center`; its radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
    GW_OBJECT(SphereCollider, Collider)
public:
    Vector3 center;      ///< m, local
    float radius = 0.5f; ///< m, local

    Bounds ComputeWorldBounds() const override;
};

} // namespace platform

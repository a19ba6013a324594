#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box of `size` around `center`, in the object's local space (scaled by the object).
class BoxCollider : public Collider {
    GW_OBJECT(BoxCollider, Collider)
public:
    Vector3 center;           ///< m, local
    Vector3 size = {1, 1, 1}; ///< m, local; every axis must be positive

    Bounds ComputeWorldBounds() const override;
};

} // namespace platform

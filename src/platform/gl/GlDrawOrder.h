#pragma once

#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

/// A mesh renderer as the drawing order sees it.
struct DrawOrderItem {
    const void* mesh = nullptr;
    int material = 0;
    bool transparent = false;
    Vector3 centre; ///< of the sphere around it in the world
};

/// The order in which a camera draws `items` (indices into it): the opaque ones first in the
/// order given (the renderer hands them grouped by material and mesh, so that each group is one
/// instanced call), then the transparent ones from the farthest from `eye` to the nearest,
/// since each blends over what is already there; at equal distances they keep their order.
void BuildDrawOrder(const std::vector<DrawOrderItem>& items, const Vector3& eye,
                    std::vector<int>& order);

} // namespace platform

#pragma once

#include "navigation/NavPoint.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace world_tests {

/// The point of `points` nearest to `position`; the first of equally near ones, null for none.
inline Construction::NavPoint* Nearest(const std::vector<Construction::NavPoint*>& points,
                                       const platform::Vector3& position) {
    Construction::NavPoint* best = nullptr;
    float bestDistance = 1e30f;
    for (Construction::NavPoint* point : points) {
        float distance = platform::Vector3::Distance(point->transform()->position(), position);
        if (distance < bestDistance) bestDistance = distance, best = point;
    }
    return best;
}

} // namespace world_tests

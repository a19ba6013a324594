#pragma once

#include "platform/math/Vector3.h"

namespace platform {

/// The share of a sound that reaches each speaker.
struct StereoGains {
    float left = 1;
    float right = 1;
};

/// How a sound at `source` is heard by a listener at `listener` whose right-hand side points
/// along `listenerRight`: full loudness up to `minDistance`, falling as minDistance / distance
/// beyond it and faded out to nothing at `maxDistance`; panned towards the side it lies on,
/// the far speaker keeping a little of it (a sound beside the listener is still heard with
/// both ears).
StereoGains SpatialGains(const Vector3& source, const Vector3& listener,
                         const Vector3& listenerRight, float minDistance, float maxDistance);

} // namespace platform

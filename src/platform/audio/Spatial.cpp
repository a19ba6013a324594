#include "platform/audio/Spatial.h"

#include <algorithm>

namespace platform {

StereoGains SpatialGains(const Vector3& source, const Vector3& listener,
                         const Vector3& listenerRight, float minDistance, float maxDistance) {
    Vector3 offset = source - listener;
    float distance = offset.magnitude();
    float near = std::max(minDistance, 0.01f);
    float far = std::max(maxDistance, near);
    float loudness = distance <= near ? 1.0f : near / distance;
    // The last fifth of the range fades to silence, so a sound leaving it does not cut off.
    float fadeFrom = far - 0.2f * (far - near);
    if (distance >= far)
        loudness = 0;
    else if (distance > fadeFrom)
        loudness *= (far - distance) / (far - fadeFrom);

    float pan = 0;
    float rightLength = listenerRight.magnitude();
    if (distance > 1e-4f && rightLength > 1e-6f)
        pan =
            std::clamp(Vector3::Dot(offset, listenerRight) / (distance * rightLength), -1.0f, 1.0f);
    constexpr float kFarEar = 0.7f; // how much of a sound the far speaker loses at full pan
    StereoGains gains;
    gains.left = loudness * std::min(1.0f, 1.0f - kFarEar * pan);
    gains.right = loudness * std::min(1.0f, 1.0f + kFarEar * pan);
    return gains;
}

} // namespace platform

#pragma once

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace platform {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

using TweenId = uint64_t;

/// A running tween (owned by the world).
struct TweenState {
    enum class Kind { LocalMove, LocalRotate };
    TweenId id = 0;
    Kind kind = Kind::LocalMove;
    Ref<Transform> target;
    Vector3 fromPosition, toPosition;
    Quaternion fromRotation, toRotation;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool started = false; ///< start values are taken on the first step
    bool killed = false;
    std::function<void()> onComplete;
};

/// Animations of a transform's local position or rotation over a duration of game time.
/// A tween stops when its object is destroyed; several tweens on one transform all run, the
/// later one writing last.
class Tween {
public:
    static TweenId LocalMove(Transform* target, const Vector3& to, float duration,
                             Ease ease = Ease::Linear);
    /// Turns to the given local Euler angles, taking the shortest rotation.
    static TweenId LocalRotate(Transform* target, const Vector3& eulerTo, float duration,
                               Ease ease = Ease::Linear);
    static void OnComplete(TweenId id, std::function<void()> callback);
    static void Kill(TweenId id);
    /// Stops every tween of this transform.
    static void KillAll(const Transform* target);
    static bool IsActive(TweenId id);
    static float Evaluate(Ease ease, float t);
};

} // namespace platform

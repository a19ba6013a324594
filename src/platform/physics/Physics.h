#pragma once

#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class Transform;

/// One ray or shape query hit. The pointers are valid until the next physics step or
/// structural change (destroy); keep Refs across frames.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Queries on the physics world of the running world, and global settings.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    /// The nearest hit along the ray within maxDistance (direction need not be unit).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = 3.4e38f, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = 3.4e38f, int layerMask = kDefaultRaycastLayers);
    /// Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = 3.4e38f,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    /// Whether queries see trigger colliders when asked with UseGlobal (default true).
    static bool queriesHitTriggers;
};

} // namespace platform

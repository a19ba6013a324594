#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

/// One point of contact between two colliders, seen from the object being told.
struct ContactPoint {
    Vector3 point;        ///< world position
    Vector3 normal;       ///< unit, pointing from the other collider towards this one
    float separation = 0; ///< m; negative when the shapes overlap
};

/// What OnCollisionEnter / Stay / Exit tell a behaviour about the other side.
struct Collision {
    Ref<Collider> collider;             ///< the other collider
    Ref<Rigidbody> rigidbody;           ///< the other collider's body, or null (static)
    Ref<GameObject> gameObject;         ///< the other collider's object
    Ref<Collider> thisCollider;         ///< this side's collider
    std::vector<ContactPoint> contacts; ///< empty in OnCollisionExit
    Vector3 relativeVelocity;           ///< m/s, the other side's velocity relative to this side
    Vector3 impulse;                    ///< N·s, total impulse applied at the contacts this step
};

} // namespace platform

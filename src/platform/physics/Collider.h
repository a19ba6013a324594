#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

/// Base of every collider. A collider on an object with a Rigidbody, or below one (without a
/// body of its own in between), is part of that body; the others are static. Trigger
/// colliders take part in no collision response and report enter / stay / exit instead.
///
/// Colliders read their fields and their transform at every physics step, so changing a
/// field (size, centre, isTrigger) or moving the object takes effect at the next step.
class Collider : public Behaviour {
    GW_OBJECT(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger = false;

    /// The body this collider belongs to, or null when static.
    Rigidbody* attachedRigidbody() const;
    /// World axis-aligned box around the collider, from its current transform.
    Bounds bounds() const;
    /// The collider's shape in world space from its transform (no Bullet margins).
    virtual Bounds ComputeWorldBounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Tells the physics that the shape must be rebuilt at the next step (mesh colliders
    /// call it when a mesh is set; plain fields are compared every step).
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    PhysicsWorld* world_ = nullptr;
    ColliderState* state_ = nullptr;
};

} // namespace platform

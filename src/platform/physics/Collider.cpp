/*
 * Registers a collider with the current world's physics while it is enabled, and finds the body it
 * belongs to. Enabling obtains the state that body lookup and shape marking test; disabling or
 * destruction hands it back to the same physics world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletState.h"

namespace platform {

GW_REFLECT(Collider) { t.Field("isTrigger", &Collider::isTrigger); }

Collider::~Collider() {
    // OnDisable clears the state, so a collider disabled first is not removed twice.
    if (state_ && world_) world_->impl().RemoveCollider(state_);
}

void Collider::OnEnable() {
    // A repeated enable must not register the collider a second time.
    if (state_) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    world_ = &PhysicsWorld::For(*world);
    state_ = world_->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (state_ && world_) world_->impl().RemoveCollider(state_);
    state_ = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_ && world_ && !world_->impl().structureDirty)
        return state_->body ? state_->body->rigidbody : nullptr;
    // Not placed yet (or the hierarchy changed since): the nearest enabled body above.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* body = t->gameObject()->GetComponent<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

Bounds Collider::bounds() const { return ComputeWorldBounds(); }

void Collider::MarkShapeChanged() {
    if (state_) state_->meshReset = true;
}

} // namespace platform

/*
 * Puts script-facing body calls onto a Bullet rigid body held through state_. Enabling registers
 * the component with the current world's physics and disabling removes it; without state_,
 * velocities read as zero and forces are dropped. Velocity changes and impulses act on the Bullet
 * body at once, while continuous forces, torques and move requests collect in the shared state.
 * Setters and force calls refuse non-finite input, and velocities and forces are ignored on
 * kinematic bodies.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/physics/internal/BulletState.h"

#include <cmath>

GW_ENUM(platform::ForceMode, {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2},
        {"VelocityChange", 3})

namespace platform {

GW_REFLECT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezeRotation", &Rigidbody::freezeRotation);
    t.Field("centerOfMass", &Rigidbody::centerOfMass);
    t.Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);
    t.Method("WakeUp", &Rigidbody::WakeUp);
    t.Method("Sleep", &Rigidbody::Sleep);
}

// Covers destruction while still registered; after OnDisable state_ is null and nothing is removed
// twice.
Rigidbody::~Rigidbody() {
    if (state_ && world_) world_->impl().RemoveBody(state_);
}

void Rigidbody::OnEnable() {
    // A repeated enable must not register a second body for the same component.
    if (state_) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    world_ = &PhysicsWorld::For(*world);
    world_->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (state_ && world_) world_->impl().RemoveBody(state_);
    // Cleared so that later calls take their no-body path instead of reaching a removed state.
    state_ = nullptr;
}

bool Rigidbody::Finite(const Vector3& v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::Warning("Rigidbody " + GetName() + ": non-finite " + what + " refused");
    return false;
}

Vector3 Rigidbody::velocity() const {
    return state_ ? FromBt(state_->body->getLinearVelocity()) : Vector3();
}

void Rigidbody::SetVelocity(const Vector3& value) {
    // The finite test comes first, so a bad value is logged even when the body is disabled or
    // kinematic.
    if (!Finite(value, "velocity") || !state_ || state_->kinematic) return;
    state_->body->setLinearVelocity(ToBt(value));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ ? FromBt(state_->body->getAngularVelocity()) : Vector3();
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!Finite(value, "angular velocity") || !state_ || state_->kinematic) return;
    // With frozen rotation the request becomes zero spin rather than being ignored, which also
    // stops any spin left over.
    state_->body->setAngularVelocity(ToBt(freezeRotation ? Vector3() : value));
    state_->body->activate(true);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local, "centre of mass")) return;
    centerOfMass = local;
    automaticCenterOfMass = false;
    // Only flags the change here; the Bullet body keeps its old centre until the flag is handled.
    if (state_) state_->compoundDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (state_) return FromBt(state_->body->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& value) {
    if (!Finite(value, "position")) return;
    // Without a simulated body the transform moves immediately. Otherwise the target is only
    // stored, so position() still returns the old place and a second call replaces the first.
    if (!state_) {
        transform()->SetPosition(value);
        return;
    }
    state_->hasMovePosition = true;
    state_->movePosition = value;
}

void Rigidbody::MoveRotation(const Quaternion& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) ||
        !std::isfinite(value.w)) {
        Log::Warning("Rigidbody " + GetName() + ": non-finite rotation refused");
        return;
    }
    // Normalised up front, so both the transform and the stored request get a unit rotation.
    Quaternion unit = value.normalized();
    if (!state_) {
        transform()->SetRotation(unit);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = unit;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force, "force") || !state_ || state_->kinematic) return;
    btRigidBody& body = *state_->body;
    // A mass of zero or less counts as 1, so Acceleration still yields a force.
    float m = state_->mass > 0 ? state_->mass : 1.0f;
    switch (mode) {
    case ForceMode::Force:
        state_->force += force;
        break;
    case ForceMode::Acceleration:
        // Scaled by mass so that the acceleration is the same for any body: 3 m/s² on 2 kg adds 6
        // N.
        state_->force += force * m;
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        // Added straight to the velocity, so mass plays no part.
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
        break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the force from local to world axes by rotation alone; the object's scale does not
    // change its strength.
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque, "torque") || !state_ || state_->kinematic || freezeRotation) return;
    btRigidBody& body = *state_->body;
    switch (mode) {
    case ForceMode::Force:
        state_->torque += torque;
        break;
    case ForceMode::Acceleration:
        // Bullet keeps the inverse inertia tensor, so inverting it gives the inertia that turns an
        // angular acceleration into a torque. The frozen-rotation return above keeps this from
        // running for such bodies.
        state_->torque += FromBt(body.getInvInertiaTensorWorld().inverse() * ToBt(torque));
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(ToBt(torque));
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque));
        break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Finite(force, "force") || !Finite(position, "position") || !state_ || state_->kinematic)
        return;
    // Lever arm from the centre of mass, not from the transform's origin; a force through that
    // centre gives no torque.
    Vector3 arm = position - FromBt(state_->body->getCenterOfMassPosition());
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        float m = mode == ForceMode::Acceleration ? (state_->mass > 0 ? state_->mass : 1.0f) : 1.0f;
        state_->force += force * m;
        // An arm of (1, 0, 0) with a force of (0, 10, 0) adds a torque of (0, 0, 10).
        if (!freezeRotation) state_->torque += Vector3::Cross(arm, force * m);
        state_->body->activate(true);
    } else {
        float m =
            mode == ForceMode::VelocityChange ? (state_->mass > 0 ? state_->mass : 1.0f) : 1.0f;
        // applyImpulse divides by the body's mass, so multiplying by it first makes VelocityChange
        // independent of mass.
        state_->body->applyImpulse(ToBt(force * m), ToBt(arm));
        state_->body->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!state_) return Vector3();
    btVector3 arm = ToBt(worldPoint) - state_->body->getCenterOfMassPosition();
    // Bullet expects an offset from the centre of mass in world axes and returns linear velocity
    // plus spin crossed with that offset.
    return FromBt(state_->body->getVelocityInLocalPoint(arm));
}

bool Rigidbody::IsSleeping() const { return state_ && !state_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (state_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!state_ || state_->kinematic) return;
    // Both velocities are cleared before sleeping, so the body does not resume its old motion when
    // woken.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

} // namespace platform

#include "platform/physics/RopeJoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletState.h"
#include "platform/physics/internal/PoseMath.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kRopeSolverIterations = 30;
/// An anchor jump longer than this within one step is a placement by code, not a motion.
constexpr float kTeleportDistance = 3.0f; // m
/// How much nearer than its length the load must come before the rope counts as slack.
constexpr float kSlack = 0.02f; // m
/// The fastest a rope takes in a load that hangs lower than its length.
constexpr float kMaxReelSpeed = 5.0f; // m/s
} // namespace

GW_REFLECT(RopeJoint) {
    t.Field("anchor", &RopeJoint::anchor);
    t.Field("length", &RopeJoint::length);
    t.Field("hangPoint", &RopeJoint::hangPoint);
    t.Field("swingDamping", &RopeJoint::swingDamping);
}

RopeJoint::~RopeJoint() {
    if (state_ && world_) world_->impl().RemoveRope(state_);
}

void RopeJoint::OnEnable() {
    if (state_) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    world_ = &PhysicsWorld::For(*world);
    world_->impl().AddRope(*this);
}

void RopeJoint::OnDisable() {
    if (state_ && world_) world_->impl().RemoveRope(state_);
    state_ = nullptr;
}

void RopeJoint::SetLength(float metres) {
    if (!std::isfinite(metres) || metres < 0) {
        Log::Warning("RopeJoint " + GetName() + ": rope length must be finite and not negative");
        return;
    }
    length = metres;
}

Vector3 RopeJoint::WorldHangPoint() const { return transform()->TransformPoint(hangPoint); }

float RopeJoint::CurrentLength() const {
    const Transform* top = anchor.get();
    return top ? (top->position() - WorldHangPoint()).magnitude() : 0.0f;
}

// -----------------------------------------------------------------------------------------
// The ropes inside the physics step

RopeState* PhysicsWorld::Impl::AddRope(RopeJoint& joint) {
    auto state = std::make_unique<RopeState>();
    state->joint = &joint;
    state->ref = &joint;
    state->anchorShape = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, state->anchorShape.get());
    state->anchorBody = std::make_unique<btRigidBody>(info);
    // A fixed body whose pose and speed the step sets: the solver reads its speed, nothing
    // integrates it, and it pushes nothing.
    state->anchorBody->setCollisionFlags(state->anchorBody->getCollisionFlags() |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    state->anchorBody->setActivationState(DISABLE_DEACTIVATION);
    state->anchorBody->setUserPointer(nullptr);
    RopeState* raw = state.get();
    ropes.push_back(std::move(state));
    joint.state_ = raw;
    return raw;
}

void PhysicsWorld::Impl::DetachRope(RopeState& rope) {
    if (rope.link) world->removeConstraint(rope.link.get());
    rope.link.reset();
    rope.hanging = nullptr;
    rope.linkLength = -1;
}

void PhysicsWorld::Impl::RemoveRope(RopeState* state) {
    DetachRope(*state);
    if (state->anchorInWorld) world->removeRigidBody(state->anchorBody.get());
    state->anchorInWorld = false;
    if (state->joint) state->joint->state_ = nullptr;
    for (auto it = ropes.begin(); it != ropes.end(); ++it)
        if (it->get() == state) {
            ropes.erase(it);
            break;
        }
}

void PhysicsWorld::Impl::DetachRopes(BodyState* body) {
    for (auto& rope : ropes)
        if (rope->hanging == body) DetachRope(*rope);
}

void PhysicsWorld::Impl::UpdateRopes(float dt) {
    for (auto& ropePtr : ropes) {
        RopeState& rope = *ropePtr;
        RopeJoint* joint = rope.ref.get();
        Transform* top = joint ? joint->anchor.get() : nullptr;
        Rigidbody* rigidbody = joint ? joint->GetComponent<Rigidbody>() : nullptr;
        BodyState* body = rigidbody ? rigidbody->state_ : nullptr;
        if (!top || !body || !body->inWorld || body->kinematic) {
            // Nothing to hold (no anchor, no dynamic body): the load is free.
            DetachRope(rope);
            rope.hasLastAnchor = false;
            continue;
        }
        const Vector3 anchorAt = top->position();
        if (!Finite(anchorAt)) continue;
        if (rope.link && rope.hanging != body) DetachRope(rope);

        // The hidden anchor point starts the step where the anchor was at the last one and
        // moves at the speed that brings it to where the anchor is now, so the link keeps the
        // load tied to a moving point instead of chasing it a step behind.
        btRigidBody& anchorBody = *rope.anchorBody;
        btRigidBody& load = *body->body;
        Vector3 from = rope.hasLastAnchor ? rope.lastAnchor : anchorAt;
        if ((anchorAt - from).magnitude() > kTeleportDistance) {
            // The machine was placed somewhere else by code: the load goes along unharmed
            // instead of being flung after it.
            btTransform pose = load.getWorldTransform();
            pose.setOrigin(pose.getOrigin() + ToBt(anchorAt - from));
            load.setWorldTransform(pose);
            load.setInterpolationWorldTransform(pose);
            from = anchorAt;
        }
        const Vector3 anchorVelocity = dt > 0 ? (anchorAt - from) / dt : Vector3();
        anchorBody.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(from)));
        anchorBody.setInterpolationWorldTransform(anchorBody.getWorldTransform());
        anchorBody.setLinearVelocity(ToBt(anchorVelocity));
        rope.lastAnchor = anchorAt;
        rope.hasLastAnchor = true;
        if (!rope.anchorInWorld) {
            world->addRigidBody(&anchorBody, 0, 0); // collides with nothing
            rope.anchorInWorld = true;
        }

        // The tie point from the simulated pose (the transform may lag a placement above).
        const btTransform& pose = load.getWorldTransform();
        const btVector3 tieInLoad = ToBt(joint->hangPoint - body->com);
        const Vector3 tieWorld = FromBt(pose * tieInLoad);
        const Vector3 toAnchor = anchorAt - tieWorld;
        const float distance = toAnchor.magnitude();
        if (joint->length <= 0) joint->length = distance;
        // A rope much shorter than the load's distance (a jump of the length set by code) is
        // reeled in at a winch's pace, not snapped in one step.
        const float ropeLength = std::max(joint->length, distance - kMaxReelSpeed * dt);

        // A rope only pulls: while the load is nearer the anchor than the rope is long (it
        // rests on the ground, or bounced up off a wall) the link lets go, so the rope never
        // presses a load into what holds it up. It takes hold again once taut.
        const bool slack = distance < ropeLength - std::max(kSlack, 0.002f * ropeLength);
        if (rope.link && slack) {
            rope.link->setEnabled(false);
        } else if (!slack) {
            if (!rope.link || !rope.link->isEnabled()) {
                // Taking hold: the rope leaves the tie point towards the anchor, whichever way
                // the load lies; from now on that direction turns with the load.
                const Vector3 direction = distance > 1e-4f ? toAnchor / distance : Vector3(0, 1, 0);
                rope.directionInLoad =
                    FromBt(pose.getBasis().transpose() * ToBt(direction)).normalized();
                rope.linkLength = -1;
                load.activate(true);
            }
            // The link's pivot in the load's frame: one rope length from the tie point along
            // the rope (the load's frame is centred on its centre of mass).
            const btVector3 pivotInLoad = tieInLoad + ToBt(rope.directionInLoad * ropeLength);
            if (!rope.link) {
                rope.link = std::make_unique<btPoint2PointConstraint>(load, anchorBody, pivotInLoad,
                                                                      btVector3(0, 0, 0));
                // The pivot sits a rope length away from the load's centre, so the link's rows
                // are strongly coupled through the load's turning: it gets more solver passes
                // than the world's default (three rows only, cheap).
                rope.link->setOverrideNumSolverIterations(kRopeSolverIterations);
                rope.link->setParam(BT_CONSTRAINT_ERP, 0.8f);
                rope.link->setParam(BT_CONSTRAINT_CFM, 0.0f);
                world->addConstraint(rope.link.get(), true);
                rope.hanging = body;
            } else if (rope.linkLength != ropeLength) {
                rope.link->setPivotA(pivotInLoad);
                load.activate(true);
            }
            rope.linkLength = ropeLength;
            rope.link->setEnabled(true);
        }
        if (slack) {
            if (anchorVelocity.sqrMagnitude() > 1e-8f) load.activate(true);
            continue;
        }

        // Swing damping: the part of the load's velocity relative to the anchor that is
        // across the rope shrinks by exp(-damping × dt). It only ever takes energy out.
        const Vector3 up = toAnchor;
        const float upLength = distance;
        const Vector3 velocity = FromBt(load.getLinearVelocity());
        const float keep = std::exp(-std::max(0.0f, joint->swingDamping) * dt);
        if (upLength > 1e-4f && keep < 1) {
            const Vector3 along = up / upLength;
            const Vector3 relative = velocity - anchorVelocity;
            const Vector3 across = relative - along * Vector3::Dot(relative, along);
            load.setLinearVelocity(ToBt(velocity - across * (1 - keep)));
            const Vector3 spin = FromBt(load.getAngularVelocity());
            load.setAngularVelocity(ToBt(spin * keep));
        }
        if (anchorVelocity.sqrMagnitude() > 1e-8f) load.activate(true);
    }
}

} // namespace platform

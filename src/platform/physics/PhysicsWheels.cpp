// Wheels: a ray per wheel finds the ground, and the suspension, drive, brake and grip
// forces act on the body at the contact.

#include "platform/core/GameObject.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/BulletState.h"

#include <algorithm>
#include <cmath>

namespace platform {

// -----------------------------------------------------------------------------------------
// Wheels

namespace {

/// Seconds in which a braked wheel that has been pushed off its standing point returns to it.
constexpr float kHoldReturnSeconds = 1.0f;

/// Nearest hit that is neither a trigger nor part of the given body.
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    const BodyState* self;
    WheelRayCallback(const btVector3& from, const btVector3& to, const BodyState* body)
        : ClosestRayResultCallback(from, to), self(body) {
        // The default ray test against convex shapes stops within a tolerance that grows with
        // the shape's size (centimetres on a 400 m box); the GJK cast lands on the face.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kStaticSolid | kBodySolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<ObjectOwner*>(object->getUserPointer());
        if (owner && owner->body == self && !owner->collider) return false;
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
};

} // namespace

/// A grounded wheel this step: where its ray hit and the directions its tyre works along.
struct WheelGround {
    Vector3 up;         ///< the wheel's up
    Vector3 point;      ///< the contact
    Vector3 normal;     ///< of the ground at the contact
    Vector3 forward;    ///< the steered heading along the ground
    Vector3 side;       ///< across the heading, along the ground
    btVector3 relative; ///< the contact from the body's centre of mass
    float radius = 0;
    float suspension = 0; ///< the suspension's push along up (never a pull)
    float forwardSpeed = 0, sideSpeed = 0;
    float groundSpeed = 0; ///< the speed slips are measured against (at least 1 m/s)
};

namespace {

/// The suspension's spring and damper at this compression; past the end of travel a stiff
/// bump stop holds the body up.
float SuspensionForce(const WheelCollider& wheel, float travel, float overTravel, float compression,
                      float previousCompression, float dt) {
    const JointSpring& spring = wheel.suspensionSpring;
    float restCompression = travel * (1.0f - std::clamp(spring.targetPosition, 0.0f, 1.0f));
    float speed = (compression - previousCompression) / dt;
    float suspension = spring.spring * (compression - restCompression) + spring.damper * speed;
    if (overTravel > 0) suspension += spring.spring * 10.0f * overTravel;
    return std::max(0.0f, suspension);
}

/// The contact of a wheel's ray and the body's motion there.
WheelGround GroundAt(const btRigidBody& body, const WheelCollider& wheel,
                     const btCollisionWorld::ClosestRayResultCallback& ray,
                     const Quaternion& wheelRotation, const Vector3& up) {
    WheelGround ground;
    ground.up = up;
    ground.normal = FromBt(ray.m_hitNormalWorld).normalized();
    ground.point = FromBt(ray.m_hitPointWorld);
    Quaternion steer = Quaternion::AngleAxis(wheel.steerAngle, up);
    Vector3 forward = steer * (wheelRotation * Vector3::forward());
    ground.forward = (forward - ground.normal * Vector3::Dot(forward, ground.normal)).normalized();
    ground.side = Vector3::Cross(ground.normal, ground.forward).normalized();
    ground.relative = ToBt(ground.point) - body.getCenterOfMassPosition();
    Vector3 velocity = FromBt(body.getVelocityInLocalPoint(ground.relative));
    ground.forwardSpeed = Vector3::Dot(velocity, ground.forward);
    ground.sideSpeed = Vector3::Dot(velocity, ground.side);
    ground.groundSpeed = std::max(std::fabs(ground.forwardSpeed), 1.0f);
    return ground;
}

// The mass this wheel can stop within one step along a direction: the body's effective mass
// at the contact, shared with the other wheels that push at the same time (a little less, so
// that the wheels never overshoot together).
float StopShare(const btRigidBody& body, const Vector3& point, const Vector3& direction,
                float bodyMass, int wheelCount) {
    if (bodyMass <= 0) return 0.0f;
    float denominator = body.computeImpulseDenominator(ToBt(point), ToBt(direction));
    float effective = denominator > 0 ? 1.0f / denominator : bodyMass;
    return 0.8f * effective / static_cast<float>(std::max(wheelCount, 1));
}

// This wheel's part of the weight that pulls the body along the ground: its load times the
// slope's pull per unit of load, along the heading and sideways. Holding against it as well
// as against the current speed is what keeps a braked vehicle standing on a slope instead of
// creeping down it step by step.
void SlopePull(const btRigidBody& body, const WheelGround& ground, float& forwardPull,
               float& sidePull) {
    Vector3 gravity = FromBt(body.getGravity());
    float intoGround = -Vector3::Dot(gravity, ground.normal);
    forwardPull = 0;
    sidePull = 0;
    if (intoGround > 1e-3f) {
        forwardPull = ground.suspension * Vector3::Dot(gravity, ground.forward) / intoGround;
        sidePull = ground.suspension * Vector3::Dot(gravity, ground.side) / intoGround;
    }
}

// The brake gives what it takes to stop the wheel's contact within this step and hold it
// there, up to its torque; it never pushes the wheel backwards. Drive and brake together are
// held to the tyre's grip along the heading.
float LongitudinalForce(const WheelCollider& wheel, const WheelGround& ground, float stopForce,
                        float drive, float brake, float forwardSlip) {
    float braking = std::clamp(stopForce - drive, -brake, brake);
    if (ground.forwardSpeed > 1e-3f) braking = std::min(braking, 0.0f);
    if (ground.forwardSpeed < -1e-3f) braking = std::max(braking, 0.0f);
    const WheelFrictionCurve& friction = wheel.forwardFriction;
    float forwardLimit = friction.Evaluate(forwardSlip) * ground.suspension;
    forwardLimit =
        std::max(forwardLimit, friction.stiffness * friction.asymptoteValue * ground.suspension);
    return std::clamp(drive + braking, -forwardLimit, forwardLimit);
}

} // namespace

void PhysicsWorld::Impl::UpdateWheels(BodyState& state, float dt) {
    for (WheelCollider* wheel : state.wheels) {
        if (!wheel->isActiveAndEnabled()) {
            wheel->grounded_ = false;
            continue;
        }
        UpdateWheel(state, *wheel, dt);
    }
}

void PhysicsWorld::Impl::UpdateWheel(BodyState& state, WheelCollider& wheel, float dt) {
    Quaternion wheelRotation = wheel.transform()->rotation();
    Vector3 up = wheelRotation * Vector3::up();
    Vector3 top = wheel.SuspensionTop();
    float travel = std::max(0.0f, wheel.suspensionDistance);
    float radius = std::max(0.01f, wheel.radius);
    float reach = travel + radius;
    btVector3 from = ToBt(top), to = ToBt(top - up * reach);
    WheelRayCallback ray(from, to, &state);
    world->rayTest(from, to, ray);
    float previousCompression = wheel.compression_;
    wheel.grounded_ = ray.hasHit();
    if (!wheel.grounded_) {
        SpinFreeWheel(wheel, travel, radius, dt);
    } else {
        float distance = ray.m_closestHitFraction * reach;
        wheel.hitDistance_ = std::max(0.0f, distance - radius);
        float compression = std::clamp(reach - distance, 0.0f, travel);
        wheel.compression_ = compression;
        WheelGround ground = GroundAt(*state.body, wheel, ray, wheelRotation, up);
        ground.radius = radius;
        ground.suspension = SuspensionForce(wheel, travel, reach - distance - travel, compression,
                                            previousCompression, dt);
        GripGround(state, wheel, ground, dt);
        ColliderState* hit = ColliderAt(ray.m_collisionObject, ray.m_hitPointWorld);
        wheel.hitCollider_ = hit ? hit->collider : nullptr;
    }
    wheel.rpm_ = wheel.angularVelocity_ * 60.0f / (2.0f * 3.14159265f);
    wheel.spinAngle_ =
        std::fmod(wheel.spinAngle_ + wheel.angularVelocity_ * dt * 57.2957795f, 360.0f);
}

// A free wheel spins up under its motor and down under its brake.
void PhysicsWorld::Impl::SpinFreeWheel(WheelCollider& wheel, float travel, float radius, float dt) {
    wheel.holding_ = false;
    wheel.compression_ = 0;
    wheel.hitDistance_ = travel;
    wheel.hitCollider_.Reset();
    float inertia = 0.5f * std::max(wheel.mass, 0.1f) * radius * radius;
    float w = wheel.angularVelocity_ + wheel.motorTorque / inertia * dt;
    float brake = std::max(0.0f, wheel.brakeTorque) / inertia * dt;
    w = std::fabs(w) <= brake ? 0.0f : w - std::copysign(brake, w);
    wheel.angularVelocity_ = w;
}

void PhysicsWorld::Impl::GripGround(BodyState& state, WheelCollider& wheel,
                                    const WheelGround& ground, float dt) {
    btRigidBody& body = *state.body;
    float bodyMass = state.kinematic ? 0.0f : (state.mass > 0 ? state.mass : 1.0f);
    int wheelCount = static_cast<int>(state.wheels.size());
    auto share = [&](const Vector3& direction) {
        return StopShare(body, ground.point, direction, bodyMass, wheelCount);
    };
    float forwardPull = 0, sidePull = 0;
    SlopePull(body, ground, forwardPull, sidePull);

    // Up to its grip a tyre does not slide: the static grip is never below the sliding one.
    const WheelFrictionCurve& sideways = wheel.sidewaysFriction;
    float sideSlip = ground.sideSpeed / ground.groundSpeed;
    float sideLimit =
        std::max(sideways.Evaluate(sideSlip),
                 sideways.stiffness * std::min(sideways.asymptoteValue, sideways.extremumValue)) *
        ground.suspension;

    float drive = wheel.motorTorque / ground.radius;
    float brake = std::max(0.0f, wheel.brakeTorque) / ground.radius;
    float forwardTarget = 0, sideTarget = 0;
    if (HoldsItsPlace(wheel, ground, drive, brake)) {
        Vector3 offset = ground.point - wheel.holdPoint_;
        forwardTarget = -Vector3::Dot(offset, ground.forward) / kHoldReturnSeconds;
        sideTarget = -Vector3::Dot(offset, ground.side) / kHoldReturnSeconds;
    }
    float sideForce =
        std::clamp((sideTarget - ground.sideSpeed) * share(ground.side) / dt - sidePull, -sideLimit,
                   sideLimit);
    float stopForce =
        (forwardTarget - ground.forwardSpeed) * share(ground.forward) / dt - forwardPull;
    float wheelSpeed = wheel.angularVelocity_ * ground.radius;
    float forwardSlip = (wheelSpeed - ground.forwardSpeed) / ground.groundSpeed;
    float longitudinal = LongitudinalForce(wheel, ground, stopForce, drive, brake, forwardSlip);

    if (bodyMass > 0) {
        Vector3 applyAt = ground.point + ground.up * wheel.forceAppPointDistance;
        btVector3 at = ToBt(applyAt) - body.getCenterOfMassPosition();
        body.applyForce(ToBt(ground.up * ground.suspension), ground.relative);
        body.applyForce(ToBt(ground.forward * longitudinal + ground.side * sideForce), at);
        body.activate(true);
    }
    // A gripping wheel rolls with the ground; a locked one stands.
    wheel.angularVelocity_ = wheel.holding_ ? 0.0f : ground.forwardSpeed / ground.radius;
    wheel.hit_.point = ground.point;
    wheel.hit_.normal = ground.normal;
    wheel.hit_.forwardDir = ground.forward;
    wheel.hit_.sidewaysDir = ground.side;
    wheel.hit_.force = ground.suspension;
    wheel.hit_.forwardSlip = forwardSlip;
    wheel.hit_.sidewaysSlip = sideSlip;
}

// A wheel braked to a stand keeps its place: the speed it is steered to brings its contact
// back to where it stopped, so that small errors of the forces do not add up to a creep. A
// wheel pushed far off that point slid and starts holding anew.
bool PhysicsWorld::Impl::HoldsItsPlace(WheelCollider& wheel, const WheelGround& ground, float drive,
                                       float brake) {
    bool holding = brake > 0 && std::fabs(drive) <= brake && std::fabs(ground.forwardSpeed) < 0.05f;
    if (holding && (!wheel.holding_ || (ground.point - wheel.holdPoint_).magnitude() > 0.2f))
        wheel.holdPoint_ = ground.point;
    wheel.holding_ = holding;
    return holding;
}

} // namespace platform

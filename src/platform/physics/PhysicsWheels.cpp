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

void PhysicsWorld::Impl::UpdateWheels(BodyState& state, float dt) {
    btRigidBody& body = *state.body;
    float bodyMass = state.kinematic ? 0.0f : (state.mass > 0 ? state.mass : 1.0f);
    int wheelCount = static_cast<int>(state.wheels.size());
    for (WheelCollider* wheel : state.wheels) {
        if (!wheel->isActiveAndEnabled()) {
            wheel->grounded_ = false;
            continue;
        }
        Transform* t = wheel->transform();
        Quaternion wheelRotation = t->rotation();
        Vector3 up = wheelRotation * Vector3::up();
        Vector3 top = wheel->SuspensionTop();
        float travel = std::max(0.0f, wheel->suspensionDistance);
        float radius = std::max(0.01f, wheel->radius);
        float reach = travel + radius;
        btVector3 from = ToBt(top), to = ToBt(top - up * reach);
        WheelRayCallback ray(from, to, &state);
        world->rayTest(from, to, ray);
        float previousCompression = wheel->compression_;
        wheel->grounded_ = ray.hasHit();
        if (!wheel->grounded_) {
            wheel->holding_ = false;
            wheel->compression_ = 0;
            wheel->hitDistance_ = travel;
            wheel->hitCollider_.Reset();
            // A free wheel spins up under its motor and down under its brake.
            float inertia = 0.5f * std::max(wheel->mass, 0.1f) * radius * radius;
            float w = wheel->angularVelocity_ + wheel->motorTorque / inertia * dt;
            float brake = std::max(0.0f, wheel->brakeTorque) / inertia * dt;
            w = std::fabs(w) <= brake ? 0.0f : w - std::copysign(brake, w);
            wheel->angularVelocity_ = w;
        } else {
            float distance = ray.m_closestHitFraction * reach;
            wheel->hitDistance_ = std::max(0.0f, distance - radius);
            float compression = std::clamp(reach - distance, 0.0f, travel);
            wheel->compression_ = compression;
            float restCompression =
                travel * (1.0f - std::clamp(wheel->suspensionSpring.targetPosition, 0.0f, 1.0f));
            float speed = (compression - previousCompression) / dt;
            float suspension = wheel->suspensionSpring.spring * (compression - restCompression) +
                               wheel->suspensionSpring.damper * speed;
            // Past the end of travel a stiff bump stop holds the body up.
            if (reach - distance > travel)
                suspension += wheel->suspensionSpring.spring * 10.0f * (reach - distance - travel);
            suspension = std::max(0.0f, suspension);

            Vector3 normal = FromBt(ray.m_hitNormalWorld).normalized();
            Vector3 point = FromBt(ray.m_hitPointWorld);
            Quaternion steer = Quaternion::AngleAxis(wheel->steerAngle, up);
            Vector3 forward = steer * (wheelRotation * Vector3::forward());
            forward = (forward - normal * Vector3::Dot(forward, normal)).normalized();
            Vector3 side = Vector3::Cross(normal, forward).normalized();

            btVector3 relative = ToBt(point) - body.getCenterOfMassPosition();
            Vector3 velocity = FromBt(body.getVelocityInLocalPoint(relative));
            float forwardSpeed = Vector3::Dot(velocity, forward);
            float sideSpeed = Vector3::Dot(velocity, side);
            float groundSpeed = std::max(std::fabs(forwardSpeed), 1.0f);

            // The mass this wheel can stop within one step along a direction: the body's
            // effective mass at the contact, shared with the other wheels that push at the
            // same time (a little less, so that the wheels never overshoot together).
            auto share = [&](const Vector3& direction) {
                if (bodyMass <= 0) return 0.0f;
                float denominator = body.computeImpulseDenominator(ToBt(point), ToBt(direction));
                float effective = denominator > 0 ? 1.0f / denominator : bodyMass;
                return 0.8f * effective / static_cast<float>(std::max(wheelCount, 1));
            };
            // This wheel's part of the weight that pulls the body along the ground: its load
            // times the slope's pull per unit of load, along the heading and sideways. Holding
            // against it as well as against the current speed is what keeps a braked vehicle
            // standing on a slope instead of creeping down it step by step.
            Vector3 gravity = FromBt(body.getGravity());
            float intoGround = -Vector3::Dot(gravity, normal);
            float forwardPull = 0, sidePull = 0;
            if (intoGround > 1e-3f) {
                forwardPull = suspension * Vector3::Dot(gravity, forward) / intoGround;
                sidePull = suspension * Vector3::Dot(gravity, side) / intoGround;
            }

            // Up to its grip a tyre does not slide: the static grip is never below the
            // sliding one.
            float sideSlip = sideSpeed / groundSpeed;
            float sideLimit = std::max(wheel->sidewaysFriction.Evaluate(sideSlip),
                                       wheel->sidewaysFriction.stiffness *
                                           std::min(wheel->sidewaysFriction.asymptoteValue,
                                                    wheel->sidewaysFriction.extremumValue)) *
                              suspension;

            // A wheel braked to a stand keeps its place: the speed it is steered to brings its
            // contact back to where it stopped, so that small errors of the above do not add
            // up to a creep. A wheel pushed far off that point slid and starts holding anew.
            float drive = wheel->motorTorque / radius;
            float brake = std::max(0.0f, wheel->brakeTorque) / radius;
            bool holding =
                brake > 0 && std::fabs(drive) <= brake && std::fabs(forwardSpeed) < 0.05f;
            if (holding && (!wheel->holding_ || (point - wheel->holdPoint_).magnitude() > 0.2f))
                wheel->holdPoint_ = point;
            wheel->holding_ = holding;
            float forwardTarget = 0, sideTarget = 0;
            if (holding) {
                Vector3 offset = point - wheel->holdPoint_;
                forwardTarget = -Vector3::Dot(offset, forward) / kHoldReturnSeconds;
                sideTarget = -Vector3::Dot(offset, side) / kHoldReturnSeconds;
            }
            float sideForce = std::clamp((sideTarget - sideSpeed) * share(side) / dt - sidePull,
                                         -sideLimit, sideLimit);

            // The brake gives what it takes to stop the wheel's contact within this step and
            // hold it there, up to its torque; it never pushes the wheel backwards.
            float stopForce = (forwardTarget - forwardSpeed) * share(forward) / dt - forwardPull;
            float braking = std::clamp(stopForce - drive, -brake, brake);
            if (forwardSpeed > 1e-3f) braking = std::min(braking, 0.0f);
            if (forwardSpeed < -1e-3f) braking = std::max(braking, 0.0f);
            float longitudinal = drive + braking;
            float wheelSpeed = wheel->angularVelocity_ * radius;
            float forwardSlip = (wheelSpeed - forwardSpeed) / groundSpeed;
            float forwardLimit = wheel->forwardFriction.Evaluate(forwardSlip) * suspension;
            forwardLimit =
                std::max(forwardLimit, wheel->forwardFriction.stiffness *
                                           wheel->forwardFriction.asymptoteValue * suspension);
            longitudinal = std::clamp(longitudinal, -forwardLimit, forwardLimit);

            if (bodyMass > 0) {
                Vector3 applyAt = point + up * wheel->forceAppPointDistance;
                btVector3 at = ToBt(applyAt) - body.getCenterOfMassPosition();
                body.applyForce(ToBt(up * suspension), relative);
                body.applyForce(ToBt(forward * longitudinal + side * sideForce), at);
                body.activate(true);
            }
            // A gripping wheel rolls with the ground; a locked one stands.
            wheel->angularVelocity_ = holding ? 0.0f : forwardSpeed / radius;

            wheel->hit_.point = point;
            wheel->hit_.normal = normal;
            wheel->hit_.forwardDir = forward;
            wheel->hit_.sidewaysDir = side;
            wheel->hit_.force = suspension;
            wheel->hit_.forwardSlip = forwardSlip;
            wheel->hit_.sidewaysSlip = sideSlip;
            ColliderState* ground = ColliderAt(ray.m_collisionObject, ray.m_hitPointWorld);
            wheel->hitCollider_ = ground ? ground->collider : nullptr;
        }
        wheel->rpm_ = wheel->angularVelocity_ * 60.0f / (2.0f * 3.14159265f);
        wheel->spinAngle_ =
            std::fmod(wheel->spinAngle_ + wheel->angularVelocity_ * dt * 57.2957795f, 360.0f);
    }
}

} // namespace platform

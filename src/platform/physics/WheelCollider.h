#pragma once

#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"

namespace platform {

/// Grip of a tyre as a function of slip: rising to (extremumSlip, extremumValue), then
/// falling to (asymptoteSlip, asymptoteValue) and flat beyond; multiplied by stiffness.
/// Forward slip is the slip ratio (wheel surface speed against ground speed), sideways slip
/// the sideways speed over the ground speed (both unitless).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// Friction coefficient at a slip (its absolute value is used).
    float Evaluate(float slip) const;
    static void Reflect(TypeBuilder<WheelFrictionCurve>& t);
};

/// The suspension spring: force = spring × compression beyond the rest point + damper ×
/// compression speed, never pulling. `targetPosition` is the rest point along the travel
/// (1 = fully extended, 0 = fully compressed).
struct JointSpring {
    float spring = 35000;        ///< N/m
    float damper = 4500;         ///< N·s/m
    float targetPosition = 0.5f; ///< 0..1
    static void Reflect(TypeBuilder<JointSpring>& t);
};

/// Where a wheel touches the ground.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0; ///< N, suspension force
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr; ///< valid during the call only
};

/// A ray-cast wheel of the body above it: the suspension hangs from the wheel's object
/// position (plus `center`) down along the body's up axis; the wheel turns about its local x
/// after steering about the up axis.
class WheelCollider : public Collider {
    GW_OBJECT(WheelCollider, Collider)
public:
    Vector3 center;                  ///< m, local
    float radius = 0.5f;             ///< m
    float mass = 20;                 ///< kg, for the wheel's spin
    float suspensionDistance = 0.3f; ///< m of travel
    float forceAppPointDistance = 0; ///< m above the contact where tyre forces act
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction = {0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0; ///< N·m, positive drives forward
    float brakeTorque = 0; ///< N·m, never negative
    float steerAngle = 0;  ///< degrees about the up axis, positive turns right

    /// Revolutions per minute of the wheel (negative when rolling backwards).
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    /// The contact of the last physics step; false when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// World position and rotation of the wheel model (suspension, steering and spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// The suspension top in world space.
    Vector3 SuspensionTop() const;

    Bounds ComputeWorldBounds() const override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    float rpm_ = 0;
    float angularVelocity_ = 0; ///< rad/s
    float spinAngle_ = 0;       ///< degrees
    float compression_ = 0;     ///< m along the travel
    float hitDistance_ = 0;     ///< m from the top to the wheel centre
    bool grounded_ = false;
    bool holding_ = false; ///< braked to a stand: the contact is held at holdPoint_
    Vector3 holdPoint_;    ///< world point of the contact where the wheel stopped
    WheelHit hit_;
    Ref<Collider> hitCollider_;
};

} // namespace platform

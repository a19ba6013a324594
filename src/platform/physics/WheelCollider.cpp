/*
 * Holds a wheel's tuning fields, its friction curve and the queries that read its contact state.
 * The pose query combines the suspension drop, steering and spin, and the bounds are built on that
 * pose, so they follow the wheel as it moves.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

void WheelFrictionCurve::Reflect(TypeBuilder<WheelFrictionCurve>& t) {
    t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
    t.Field("extremumValue", &WheelFrictionCurve::extremumValue);
    t.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    t.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    t.Field("stiffness", &WheelFrictionCurve::stiffness);
}

void JointSpring::Reflect(TypeBuilder<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring);
    t.Field("damper", &JointSpring::damper);
    t.Field("targetPosition", &JointSpring::targetPosition);
}

GW_REFLECT(WheelCollider) {
    t.Field("center", &WheelCollider::center);
    t.Field("radius", &WheelCollider::radius);
    t.Field("mass", &WheelCollider::mass);
    t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    t.Field("forwardFriction", &WheelCollider::forwardFriction);
    t.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    t.Field("motorTorque", &WheelCollider::motorTorque);
    t.Field("brakeTorque", &WheelCollider::brakeTorque);
    t.Field("steerAngle", &WheelCollider::steerAngle);
}

// Grip depends on the size of the slip, not its sign: it rises linearly to the extremum, moves
// linearly to the asymptote, then stays flat. With points (0.4, 1) and (0.8, 0.5) and stiffness 1,
// slip 0.2 gives 0.5 and slip 0.6 gives 0.75.
float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip)
        value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    else if (s <= asymptoteSlip)
        value = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) /
                                    std::max(asymptoteSlip - extremumSlip, 1e-6f);
    else
        value = asymptoteValue;
    // Never negative, so friction cannot turn into a push.
    return std::max(0.0f, value * stiffness);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // An airborne wheel leaves the caller's hit untouched.
    if (!grounded_) return false;
    hit = hit_;
    hit.collider = hitCollider_.get();
    return true;
}

Vector3 WheelCollider::SuspensionTop() const { return transform()->TransformPoint(center); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Quaternion base = transform()->rotation();
    Vector3 up = base * Vector3::up();
    // In the air the wheel hangs at full suspension travel; a negative travel counts as zero.
    float drop = grounded_ ? hitDistance_ : std::max(0.0f, suspensionDistance);
    position = SuspensionTop() - up * drop;
    // Applied right to left: spin about the axle, then steering, then the object's rotation, so
    // the axle turns with the steering.
    rotation = base * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(spinAngle_, 0, 0);
}

Bounds WheelCollider::ComputeWorldBounds() const {
    Vector3 position;
    Quaternion rotation;
    GetWorldPose(position, rotation);
    float r = radius;
    return Bounds(position, Vector3(2 * r, 2 * r, 2 * r));
}

} // namespace platform

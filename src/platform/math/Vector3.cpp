/*
 * Steps, measures, projects and interpolates 3D vectors, returning new values and leaving the
 * arguments alone. The signed angle builds on the unsigned one, and plane projection on
 * projection. Each of them handles inputs too short to have a direction before it divides.
 */
#include "platform/math/Vector3.h"

namespace platform {

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // Guard on the product of lengths so that two tiny vectors do not divide by ~0.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Cross(forward, right) is up, so with axis up the dot product is 1 and the angle stays +90;
    // swapping from and to flips it.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lengthA = a.magnitude();
    float lengthB = b.magnitude();
    // A vector this short has no usable direction to turn, so the blend runs along a straight line
    // instead.
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);

    Vector3 directionA = a / lengthA;
    Vector3 directionB = b / lengthB;
    float length = lengthA + (lengthB - lengthA) * t;
    float cosine = Mathf::Clamp(Dot(directionA, directionB), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    if (angle < 1e-4f) return LerpUnclamped(directionA, directionB, t).normalized() * length;

    // Rotate directionA about the axis perpendicular to both; for opposite vectors any
    // perpendicular axis is as good as another.
    Vector3 axis = Cross(directionA, directionB);
    // Nearly equal directions have returned above, so a vanishing cross product here means
    // opposite ones. If directionA lies along right, that cross product vanishes too and up takes
    // over.
    if (axis.sqrMagnitude() < 1e-12f) {
        axis = Cross(directionA, right());
        if (axis.sqrMagnitude() < 1e-12f) axis = Cross(directionA, up());
    }
    axis.Normalize();
    // Completes a right-angled pair in the turning plane, a quarter turn from directionA on
    // directionB's side. From forward to 2 * right at t = 0.5 the turn is 45 degrees and the
    // length 1.5, giving about (1.06, 0, 1.06).
    Vector3 perpendicular = Cross(axis, directionA);
    float turned = angle * t;
    return (directionA * std::cos(turned) + perpendicular * std::sin(turned)) * length;
}

} // namespace platform

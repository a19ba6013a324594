#include "platform/math/Quaternion.h"

namespace platform {

namespace {

// Wraps degrees into 0..360. The float conversion can round 359.99999999 up to 360, which
// would break the promised range, so that case is folded to 0 (the same angle).
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// The quaternion of the rotation matrix whose columns are the images of right, up and
// forward. Picks the largest of w, x, y, z to divide by, so nothing is divided by ~0.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f; // 4x
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f; // 4y
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f; // 4z
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    float halfX = x * Mathf::Deg2Rad * 0.5f;
    float halfY = y * Mathf::Deg2Rad * 0.5f;
    float halfZ = z * Mathf::Deg2Rad * 0.5f;
    Quaternion aboutX(std::sin(halfX), 0.0f, 0.0f, std::cos(halfX));
    Quaternion aboutY(0.0f, std::sin(halfY), 0.0f, std::cos(halfY));
    Quaternion aboutZ(0.0f, 0.0f, std::sin(halfZ), std::cos(halfZ));
    return aboutY * aboutX * aboutZ;
}

Vector3 Quaternion::eulerAngles() const {
    // Work on the rotation matrix R = Ry(b) Rx(a) Rz(c) in double precision:
    //   R12 = -sin a,  R02 = sin b cos a,  R22 = cos b cos a,  R10 = cos a sin c.
    double qx = x, qy = y, qz = z, qw = w;
    double lengthSquared = qx * qx + qy * qy + qz * qz + qw * qw;
    if (lengthSquared == 0.0) return Vector3::zero();
    double s = 2.0 / lengthSquared; // also normalises a slightly non-unit quaternion
    double r00 = 1.0 - s * (qy * qy + qz * qz);
    double r02 = s * (qx * qz + qw * qy);
    double r10 = s * (qx * qy + qw * qz);
    double r12 = s * (qy * qz - qw * qx);
    double r20 = s * (qx * qz - qw * qy);
    double r22 = 1.0 - s * (qx * qx + qy * qy);

    double cosPitch = std::sqrt(r02 * r02 + r22 * r22);
    double pitch = std::atan2(-r12, cosPitch);
    double yaw;
    if (cosPitch > 1e-5) {
        yaw = std::atan2(r02, r22);
    } else {
        // Pitch at +-90: yaw and roll both turn about the vertical, and only their sum or
        // difference is known. Report it all as yaw; then R00 = cos b and R20 = -sin b.
        yaw = std::atan2(-r20, r00);
    }
    // Roll from what is left after undoing yaw and pitch, so that rounding in the yaw above
    // is absorbed here and the three angles always rebuild this rotation.
    double sinPitch = std::sin(pitch), cosPitchExact = std::cos(pitch);
    double sinYaw = std::sin(yaw), cosYaw = std::cos(yaw);
    double rollCos = cosYaw * r00 - sinYaw * r20;
    double rollSin = cosPitchExact * r10 + sinPitch * (sinYaw * r00 + cosYaw * r20);
    double roll = std::atan2(rollSin, rollCos);

    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * toDegrees), WrapDegrees(yaw * toDegrees),
            WrapDegrees(roll * toDegrees)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    float length = axis.magnitude();
    if (length < 1e-12f) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    Vector3 scaled = axis * (std::sin(half) / length);
    return {scaled.x, scaled.y, scaled.z, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    float sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // atan2 keeps small angles accurate where acos(w) would not.
    angle = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    if (sinHalf < 1e-7f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x, q.y, q.z) / sinHalf;
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.Equals(Vector3::zero()) || b.Equals(Vector3::zero())) return identity();
    float cosine = Vector3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: every axis perpendicular to a works; take one that is not degenerate.
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // The quaternion of twice the wanted rotation is (a x b, a . b); adding the identity
    // and normalising halves the angle.
    Vector3 axis = Vector3::Cross(a, b);
    return Normalize(Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 newForward = forward.normalized();
    if (newForward.Equals(Vector3::zero())) return identity();
    Vector3 newRight = Vector3::Cross(up.normalized(), newForward);
    if (newRight.magnitude() < 1e-5f) return FromToRotation(Vector3::forward(), newForward);
    // When up is nearly parallel to forward, rounding leaves the short cross product
    // visibly off perpendicular; rebuilding right from up makes the basis orthonormal again.
    Vector3 newUp = Vector3::Cross(newForward, newRight.normalized()).normalized();
    newRight = Vector3::Cross(newUp, newForward);
    return FromBasis(newRight, newUp, newForward);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float lengthSquared = Dot(q, q);
    if (lengthSquared == 0.0f) return q;
    return {-q.x / lengthSquared, -q.y / lengthSquared, -q.z / lengthSquared, q.w / lengthSquared};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Snap to 0 inside the tolerance of operator==, so "equal" rotations are 0 degrees apart.
    if (a == b) return 0.0f;
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(dot) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        // q and -q are the same rotation; use the one that is the shorter way from a.
        target = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float weightA, weightB;
    if (cosine > 0.9995f) {
        // Nearly equal: sin(theta) is ~0, and a straight line is indistinguishable.
        weightA = 1.0f - t;
        weightB = t;
    } else {
        float theta = std::acos(cosine);
        float sinTheta = std::sin(theta);
        weightA = std::sin((1.0f - t) * theta) / sinTheta;
        weightB = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * weightA + target.x * weightB, a.y * weightA + target.y * weightB,
                      a.z * weightA + target.z * weightB, a.w * weightA + target.w * weightB});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float weightA = 1.0f - t;
    float weightB = t * sign;
    return Normalize({a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
                      a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB});
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float length = std::sqrt(Dot(q, q));
    if (length < 1e-12f) return identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

} // namespace platform

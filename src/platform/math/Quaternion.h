#pragma once

#include "platform/math/Vector3.h"

namespace platform {

/// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
/// Products follow the Hamilton convention: (a * b) * v == a * (b * v), so a * b applies b
/// first. Angles in this interface are degrees; positive angles turn clockwise seen from the
/// tip of the axis, by the left-hand rule (AngleAxis(90, up) turns forward into right).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// The identity rotation (unlike a zero quaternion it is safe to use unset).
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation by z degrees about forward, then x about right, then y about up
    /// (q = qy * qx * qz). Positive x pitches forward downwards.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& eulerDegrees) {
        return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    }
    /// The Euler angles that rebuild this rotation, each in 0..360. At pitch +-90 degrees yaw
    /// and roll turn about the same axis; the whole turn is then reported as yaw and z is 0.
    Vector3 eulerAngles() const;

    /// Rotation of angle degrees about axis (which need not be unit length); identity for a
    /// zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// Splits the rotation into an angle in 0..360 degrees and a unit axis; the axis is right
    /// when the rotation is (close to) the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    /// The smallest rotation that turns direction from into direction to. For opposite
    /// directions it is a half turn about some axis perpendicular to from; identity when
    /// either direction is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// The rotation whose forward (+z) points along forward and whose up (+y) lies in the
    /// plane of forward and up, on up's side. A zero forward gives the identity; a forward
    /// parallel to up gives the smallest turn from +z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle between two rotations in degrees, 0..180; 0 whenever a == b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Turns from towards to by at most maxDegreesDelta, without overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    /// Constant-speed interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shorter arc; cheaper than Slerp and equal at
    /// the ends and the midpoint. t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

    /// Unit-length copy; identity when the quaternion is (close to) zero.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    /// Exact component-wise equality (operator== compares rotations approximately).
    constexpr bool Equals(const Quaternion& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
};

/// Hamilton product: the rotation b followed by the rotation a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part: q v q* expanded.
    Vector3 u(q.x, q.y, q.z);
    Vector3 uv = Vector3::Cross(u, v);
    Vector3 uuv = Vector3::Cross(u, uv);
    return v + uv * (2.0f * q.w) + uuv * 2.0f;
}

/// Approximate: true when both describe the same rotation up to rounding (q and -q included).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    float dot = Quaternion::Dot(a, b);
    return (dot < 0.0f ? -dot : dot) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace platform

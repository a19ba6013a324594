/*
 * Provides a header-only four-component float vector whose arithmetic treats w exactly like x, y
 * and z. Normalising, distance and stepping all rest on sqrMagnitude, and Lerp is LerpUnclamped
 * with t limited first. The free operators come after the struct, so the code inside it subtracts
 * component by component.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

#include <cassert>

namespace platform {

/// A 4D vector: homogeneous coordinates, matrix rows and columns, packed shader values.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Zero rather than one, so a default Vector4 is the zero vector; a homogeneous point needs its
    // w set explicitly.
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    /// x, y and z from v, w = 0.
    explicit constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    /// Drops w.
    explicit constexpr operator Vector3() const { return {x, y, z}; }

    // Returns a reference, so v[3] = 1 writes w. The index must be 0..3, and the assert checks
    // that only in builds without NDEBUG.
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // w counts towards the length: (3, 4, 0, 1) gives 26, not 25.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction; zero when the vector is too short to have one.
    Vector4 normalized() const {
        float length = magnitude();
        // The threshold avoids dividing by a length near zero: (0, 0, 3, 4) becomes (0, 0, 0.6,
        // 0.8), while (0, 0, 0, 1e-6) becomes zero.
        return length > 1e-5f ? Vector4(x / length, y / length, z / length, w / length) : zero();
    }
    void Normalize() { *this = normalized(); }
    /// Multiplies component-wise by scale.
    void Scale(const Vector4& scale) {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
        w *= scale.w;
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // There is no check on s, which must be nonzero for a finite result.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    /// Exact component-wise equality (operator== is approximate).
    constexpr bool Equals(const Vector4& o) const {
        // Any difference in value counts here, and a vector holding a NaN is not even equal to
        // itself.
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    /// Moves current towards target by at most maxDistanceDelta, without overshooting.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta) {
        Vector4 toTarget(target.x - current.x, target.y - current.y, target.z - current.z,
                         target.w - current.w);
        float sqrDistance = toTarget.sqrMagnitude();
        // A zero distance returns before the division below. A negative step skips the second test
        // and moves away from target.
        if (sqrDistance == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // One factor rescales the offset to the step length: from zero to (0, 0, 6, 8) with step 5
        // the distance is 10, the factor 0.5 and the result (0, 0, 3, 4).
        toTarget *= maxDistanceDelta / std::sqrt(sqrDistance);
        return {current.x + toTarget.x, current.y + toTarget.y, current.z + toTarget.z,
                current.w + toTarget.w};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result can differ from both inputs: (1, 5, 0, 0) and (2, 3, 0,
    // 0) give (1, 3, 0, 0).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
                a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
                a.w > b.w ? a.w : b.w};
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
/// Approximate: squared distance below 1e-10, so rounding noise still compares equal.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // The tolerance is absolute, about 1e-5 in length. From 128 upwards neighbouring floats lie
    // further apart than that, so there any difference compares unequal. It is also not
    // transitive: two steps of 8e-6 each compare equal, but their sum does not.
    return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

} // namespace platform

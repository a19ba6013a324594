#pragma once

#include "platform/math/Vector3.h"

namespace platform {

/// An axis-aligned box given by its centre and half-size. Contains and Intersects include
/// the boundary.
struct Bounds {
    Vector3 center;
    Vector3 extents; ///< half the size on each axis

    constexpr Bounds() = default;
    /// A box of the given full size around center.
    constexpr Bounds(const Vector3& center, const Vector3& size)
        : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    /// Grows the box just enough to include point.
    void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    /// Grows the box just enough to include other.
    void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }
    /// Adds amount to the size on every axis (half of it on each side).
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    /// Adds amount to the size per axis (half of it on each side).
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    constexpr bool Contains(const Vector3& point) const {
        Vector3 low = min(), high = max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
               point.z >= low.z && point.z <= high.z;
    }
    constexpr bool Intersects(const Bounds& other) const {
        Vector3 low = min(), high = max(), otherLow = other.min(), otherHigh = other.max();
        return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y &&
               high.y >= otherLow.y && low.z <= otherHigh.z && high.z >= otherLow.z;
    }
    /// The point of the box nearest to point (point itself when it is inside).
    constexpr Vector3 ClosestPoint(const Vector3& point) const {
        return Vector3::Min(Vector3::Max(point, min()), max());
    }
    /// Squared distance from point to the box; 0 inside.
    constexpr float SqrDistance(const Vector3& point) const {
        return (ClosestPoint(point) - point).sqrMagnitude();
    }
};

} // namespace platform

/*
 * Steps a 2D vector towards a target, caps its length and measures angles in degrees; the
 * conversion from Vector3 is here because it needs the fields of a type the header only
 * forward-declares.
 */
#include "platform/math/Vector2.h"

#include "platform/math/Vector3.h"

namespace platform {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // The zero test keeps the division below from seeing a zero length, even for a negative step,
    // which moves away from target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // Guard on the product of lengths so that two tiny vectors do not divide by ~0.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // Positive when to lies counter-clockwise of from: (1, 0) to (0, 1) gives 1.
    float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

} // namespace platform

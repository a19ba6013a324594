/*
 * Gives the math types stream output and adds two Near overloads that return a gtest assertion
 * result, so a failed EXPECT_TRUE shows the values instead of just false. The stream operators
 * live in namespace platform, where argument-dependent lookup finds them when gtest prints a
 * value. The functions are inline because several test files include this header, and ordinary
 * definitions would clash at link time.
 */
#pragma once

// Printers so that failed comparisons show the values, and tolerance checks for results
// that come out of trigonometry.

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {

inline std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace platform

inline testing::AssertionResult Near(const platform::Vector3& actual,
                                     const platform::Vector3& expected, float tolerance) {
    // The tolerance holds for each component separately, so the vectors may lie up to about 1.73
    // times the tolerance apart. A difference equal to the tolerance passes, and a NaN component
    // fails, because comparisons with NaN are false.
    platform::Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

/// Component-wise closeness of quaternions (the sign matters here, unlike operator==).
inline testing::AssertionResult Near(const platform::Quaternion& actual,
                                     const platform::Quaternion& expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance &&
        std::fabs(actual.w - expected.w) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

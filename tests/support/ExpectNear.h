#pragma once

#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

namespace testing_support {

/// Expects each component of `actual` within `tolerance` of `expected`'s.
inline void ExpectNear(const platform::Vector3& actual, const platform::Vector3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace testing_support

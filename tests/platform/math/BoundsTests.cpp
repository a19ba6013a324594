/*
 * Pins down the arithmetic of an axis-aligned box held as a center and half-size extents: its
 * corners, growth, containment, overlap and distance to a point. The expected values are small
 * enough to work out by hand.
 */
#include "MathPrinters.h"

#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

using platform::Bounds;
using platform::Vector3;

TEST(Bounds, SizeMinMaxAndSetters) {
    // The second argument is the full size, so the extents are half of it, and min is center minus
    // extents: (1, 2, 3) - (1, 2, 3) is the origin.
    Bounds box(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(box.extents, Vector3(1, 2, 3));
    EXPECT_EQ(box.size(), Vector3(2, 4, 6));
    EXPECT_EQ(box.min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 4, 6));

    // The center is the midpoint of the corners, (-1 + 3) / 2 = 1 in x, and the extent half their
    // distance, (3 + 1) / 2 = 2.
    box.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
    EXPECT_EQ(box.center, Vector3(1, 0, 0));
    EXPECT_EQ(box.extents, Vector3(2, 1, 1));

    box.Expand(2); // the size grows by 2, each face moves out by 1
    EXPECT_EQ(box.min(), Vector3(-2, -2, -2));
    EXPECT_EQ(box.max(), Vector3(4, 2, 2));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds box(Vector3::zero(), Vector3::zero());
    // The box starts as a single point at the origin, which stays inside while it grows.
    box.Encapsulate(Vector3(2, -1, 0));
    box.Encapsulate(Vector3(-1, 3, 1));
    EXPECT_EQ(box.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(box.max(), Vector3(2, 3, 1));
    box.Encapsulate(Vector3(0, 0, 0.5f)); // already inside: unchanged
    EXPECT_EQ(box.min(), Vector3(-1, -1, 0));

    // This box spans (4, -1, -1) to (6, 1, 1), so only min z and max x move.
    box.Encapsulate(Bounds(Vector3(5, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(box.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(box.max(), Vector3(6, 3, 1));
}

TEST(Bounds, ContainsAndIntersectsIncludeTheBoundary) {
    Bounds box(Vector3::zero(), Vector3(2, 2, 2));
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},      {{1, 1, 1}, true},       {{-1, 0.5f, 0}, true},
        {{1.01f, 0, 0}, false}, {{0, -1.01f, 0}, false}, {{0, 0, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.Contains(c.point), c.inside) << c.point;

    EXPECT_TRUE(box.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)))); // faces touch
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(0.5f, 0.5f, 0.5f), Vector3::one())));
    // The other box starts at x = 2.1 - 1 = 1.1, just past the face at 1.
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(0, 0, -3), Vector3(2, 2, 2))));
}

TEST(Bounds, ClosestPointAndSqrDistance) {
    Bounds box(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_EQ(box.ClosestPoint(Vector3(0.5f, 0, 0)), Vector3(0.5f, 0, 0));
    // Each component is clamped on its own: 3 becomes 1, 0.5 stays, -4 becomes -1.
    EXPECT_EQ(box.ClosestPoint(Vector3(3, 0.5f, -4)), Vector3(1, 0.5f, -1));
    EXPECT_EQ(box.SqrDistance(Vector3(0.5f, 0, 0)), 0);
    // The nearest point is (1, 1, 0), so the squared distance is 2 * 2 + 2 * 2 = 8.
    EXPECT_NEAR(box.SqrDistance(Vector3(3, 3, 0)), 8, 1e-6f);
}

/*
 * Pins down the arithmetic and conventions of Vector2, Vector3 and Vector4 with small inputs whose
 * results can be worked out by hand. The tests share no state, so they can run in any order. Two
 * kinds of comparison are used on purpose: EXPECT_EQ goes through operator==, which forgives
 * rounding, while Equals demands exact components. Angles are in degrees, and a positive signed
 * angle follows the left-handed axes.
 */
#include "MathPrinters.h"

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // x right, y up, z forward: right x up = forward and cyclic.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Swapping the operands flips the sign, so this line catches a handedness mistake that a
    // symmetric error in the three lines above could hide.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // Angle has no sign, while SignedAngle takes its sign from the cross product against the axis.
    // From (1, 0, 0) to (3, 0, 3) is 45 degrees whatever the lengths, and right x forward points
    // down, so about up it is -45. The last two rows must give 0 instead of NaN from dividing by a
    // vanishing length.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90}, // turning right is positive about up
        {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), Vector3::back(), 180, 180},
        {Vector3(1, 0, 0), Vector3(3, 0, 3), 45, -45},
        {Vector3(2, 0, 0), Vector3(5, 0, 0), 0, 0},
        {Vector3::zero(), Vector3::up(), 0, 0}, // a zero vector has no direction
        {Vector3(1e-9f, 0, 0), Vector3(0, 1e-7f, 0), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f)
            << c.from << " " << c.to;
    }
    // (-1, 1) lies 45 degrees past the y axis, so from the x axis the angle is 90 + 45 = 135.
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(-1, 1)), 135, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, -1)), -90, 1e-3f);
}

TEST(Vector3, EqualityToleratesRoundingOnly) {
    EXPECT_TRUE(Vector3(1, 0, 0) == Vector3(1 + 1e-6f, 0, 0));
    EXPECT_TRUE(Vector3(1, 0, 0) != Vector3(1.001f, 0, 0));
    // The same pair that == accepted two lines up differs for Equals, since 1 + 1e-6f is a
    // distinct float. Use Equals where a result must be exact.
    EXPECT_FALSE(Vector3(1, 0, 0).Equals(Vector3(1 + 1e-6f, 0, 0)));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 1e-6f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.01f));
}

TEST(Vector3, NormalizedIsZeroForTinyVectors) {
    EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    // Below a small length the result is exactly zero, not a unit vector built from noise. Equals
    // is needed here because == would also accept a tiny leftover.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero()));
    Vector3 v(0, 5, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::up());
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized().Equals(Vector2::zero()));
    EXPECT_EQ(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1));
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v(3, 4, 5);
    // Dot is 4 * 2 = 8 and the squared length of the target is 4, so the factor is 2 and the
    // result is 2 * (0, 2, 0) = (0, 4, 0).
    EXPECT_EQ(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0)); // normal need not be unit
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(3, 0, 5));
    // v - 2 * dot(v, n) * n with dot = -1 gives (1, -1 + 2, 0).
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    // The target is only 1 away and the step is 3, so the result stops on the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 10), 4), Vector2(0, 4));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
}

TEST(Vector3, LerpClampsAndSlerpFollowsTheArc) {
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2), Vector3::one());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2), Vector3(2, 2, 2));

    // Direction along the arc, length interpolated linearly.
    Vector3 middle = Vector3::Slerp(Vector3::forward() * 2, Vector3::right() * 4, 0.5f);
    // Halfway between forward and right is 45 degrees, and halfway between lengths 2 and 4 is 3.
    EXPECT_TRUE(Near(middle, Vector3(0.7071068f, 0, 0.7071068f) * 3, 1e-5f)) << middle;
    // Opposite vectors still turn through a perpendicular direction of unit length.
    Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1, 1e-5f);
    // Many perpendicular directions are equally valid between opposite vectors, so only the length
    // and the right angle are checked, not a particular direction.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0, 1e-5f);
}

TEST(Vector3, ComponentWiseHelpersAndConversions) {
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(1, 3, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(2, 5, 4));
    // (2, 4, 6) minus (2, 2, 2) / 2 leaves (1, 3, 5); the scalar is accepted on either side.
    EXPECT_EQ(Vector3(1, 2, 3) * 2 - 2 * Vector3(1, 1, 1) / 2, Vector3(1, 3, 5));

    Vector3 fromFlat(Vector2(1, 2));
    EXPECT_TRUE(fromFlat.Equals(Vector3(1, 2, 0)));
    EXPECT_TRUE(Vector2(Vector3(1, 2, 3)).Equals(Vector2(1, 2)));
    EXPECT_TRUE(Vector4(Vector3(1, 2, 3)).Equals(Vector4(1, 2, 3, 0)));
    // Going down from four components drops w; going up, as above, fills the new component with 0.
    EXPECT_TRUE(static_cast<Vector3>(Vector4(1, 2, 3, 4)).Equals(Vector3(1, 2, 3)));

    Vector3 indexed(1, 2, 3);
    indexed[2] = 7;
    EXPECT_EQ(indexed[0] + indexed[1] + indexed[2], 10);
}

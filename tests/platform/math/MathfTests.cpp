/*
 * Checks the scalar helpers for angles, ranges, rounding, interpolation and damped motion, mainly
 * at their edges: the wrap at 360, exact halves, equal ends and a large frame time. Results that
 * may pick up rounding get a tolerance; the others are compared exactly.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

using platform::Mathf;

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    struct Case {
        float current, target, expected;
    };
    // Whole turns drop out first and the rest lands above -180 and up to 180. So -190 to 0 is a
    // difference of 190, which becomes -170, and a half turn comes out as +180.
    const Case cases[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20},   {10, 350, -20},
        {0, 180, 180}, {720, 0, 0},   {-190, 0, -170}, {45, -315, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
}

TEST(Mathf, LerpAngleAndMoveTowardsAngleCrossZero) {
    // The result is not wrapped: 350 -> 10 goes up through 360 rather than down through 180.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    // The short way is -20, and half of it leads from 10 to 0.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 270, 0.5f), -45, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90, 1e-4f); // t is clamped

    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // Only 20 degrees remain, less than the step of 30, so the target itself comes back as 10, not
    // as 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10, 1e-4f); // lands on the target
    EXPECT_NEAR(Mathf::MoveTowards(0, 10, 4), 4, 1e-6f);
    EXPECT_NEAR(Mathf::MoveTowards(0, -10, 4), -4, 1e-6f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 4), 10);
}

TEST(Mathf, RepeatAndPingPongStayInRange) {
    EXPECT_NEAR(Mathf::Repeat(370, 360), 10, 1e-4f);
    // Negative input wraps upwards into the range, where a plain fmod would give -10.
    EXPECT_NEAR(Mathf::Repeat(-10, 360), 350, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(5.5f, 2), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(1, 2), 1, 1e-6f);
    // The value climbs from 0 to 2 and falls back to 0 at 4, so 3 is on the way down at 1.
    EXPECT_NEAR(Mathf::PingPong(3, 2), 1, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(4.5f, 2), 0.5f, 1e-6f);
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // Rounding halves away from zero, as std::round does, would fail here: 0.5 would give 1 and
    // 2.5 would give 3.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},  {2.5f, 2},  {3.5f, 4},    {-0.5f, 0}, {-1.5f, -2},
        {-2.5f, -2}, {2.49f, 2}, {2.51f, 3}, {-2.51f, -3}, {7.0f, 7},  {-7.0f, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, SignClampAndInterpolation) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f); // zero counts as positive
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f); // no division by zero
    // With t = 0.25, 3t^2 - 2t^3 is 0.1875 - 0.03125, which a float holds exactly.
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, -1), 2);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The allowed difference grows with the values: about 0.0005 passes at 1000, while 0.00001
    // fails at 1.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-44f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float current = 0, velocity = 0;
    // The velocity is passed by reference and carries the motion from step to step. 150 steps of
    // 0.02 make 3 seconds, ten times the smoothing time.
    for (int step = 0; step < 150; ++step) {
        float next = Mathf::SmoothDamp(current, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        EXPECT_GE(next, current) << "step " << step; // approaches monotonically
        EXPECT_LE(next, 10.0f) << "step " << step;
        current = next;
    }
    EXPECT_NEAR(current, 10, 0.01f);

    // With a speed limit it cannot cover more than about maxSpeed per second.
    current = 0;
    // Velocity is reset together with the position, or the last run's motion would leak into this
    // one.
    velocity = 0;
    for (int step = 0; step < 50; ++step)
        current = Mathf::SmoothDamp(current, 10, velocity, 0.3f, 1.0f, 0.02f);
    // 50 steps of 0.02 make one second at a limit of 1, so about 1 is the most it can cover; the
    // lower bound proves that it moves at all.
    EXPECT_GT(current, 0.5f);
    EXPECT_LT(current, 1.05f);

    // A large frame time must not make it oscillate past the target.
    current = 0;
    velocity = 0;
    current = Mathf::SmoothDamp(current, 1, velocity, 0.1f, Mathf::Infinity, 1.0f);
    EXPECT_LE(current, 1.0f);
}

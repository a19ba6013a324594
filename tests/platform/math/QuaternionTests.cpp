#include "MathPrinters.h"

#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kHalfSqrt2 = 0.7071068f;

Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

bool InDegreeRange(const Vector3& e) {
    return e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360;
}

} // namespace

TEST(QuaternionEuler, KnownValues) {
    struct Case {
        Vector3 euler;
        Quaternion expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0, 1}},
        {{0, 90, 0}, {0, kHalfSqrt2, 0, kHalfSqrt2}},
        {{90, 0, 0}, {kHalfSqrt2, 0, 0, kHalfSqrt2}},
        {{0, 0, 90}, {0, 0, kHalfSqrt2, kHalfSqrt2}},
        // qy * qx * qz with half angles hx = 15, hy = 22.5, hz = 30 degrees:
        //   x = cy sx cz + sy cx sz,  y = sy cx cz - cy sx sz,
        //   z = cy cx sz - sy sx cz,  w = cy cx cz + sy sx sz.
        {{30, 45, 60}, {0.3919038f, 0.2005621f, 0.3604234f, 0.8223632f}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler), c.expected, 1e-6f)) << c.euler;
}

TEST(QuaternionEuler, RotatesBasisVectorsInZThenXThenYOrder) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()}, // positive pitch tips the nose down
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // The order shows only when axes combine: z first, then x, then y.
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},    // up -z-> left -y-> forward
        {{90, 0, 90}, Vector3::right(), Vector3::forward()}, // right -z-> up -x-> forward
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},  // forward -x-> down -y-> down
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quaternion::Euler(c.euler) * c.input, c.expected)
            << c.euler << " * " << c.input << " = " << Quaternion::Euler(c.euler) * c.input;
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(QuaternionEuler, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 euler, expected;
    };
    const Case cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},    {{0, -90, 0}, {0, 270, 0}},
        {{370, 0, 0}, {10, 0, 0}},     {{0, 400, -30}, {0, 40, 330}},
        {{30, 45, 60}, {30, 45, 60}},  {{-45, 200, 10}, {315, 200, 10}},
        {{100, 0, 0}, {80, 180, 180}}, // pitch past vertical comes back flipped
        {{90, 30, 0}, {90, 30, 0}},    {{-90, 30, 0}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        Vector3 angles = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_TRUE(Near(angles, c.expected, 2e-3f)) << "Euler" << c.euler;
        EXPECT_TRUE(InDegreeRange(angles)) << angles;
    }
}

TEST(QuaternionEuler, RoundTripsEveryRotationIncludingGimbalLock) {
    // At pitch +-90 yaw and roll turn about the same axis: any split is fine as long as the
    // angles rebuild the same rotation, and the split chosen puts everything in yaw.
    const float pitches[] = {-90, -89.99f, -89.9f, -45, 0, 45, 89.9f, 89.99f, 90, 135, 270};
    const float yaws[] = {-170, 0, 30, 359};
    const float rolls[] = {-60, 0, 10, 200};
    for (float pitch : pitches)
        for (float yaw : yaws)
            for (float roll : rolls) {
                Quaternion q = Quaternion::Euler(pitch, yaw, roll);
                Vector3 angles = q.eulerAngles();
                EXPECT_TRUE(InDegreeRange(angles)) << angles;
                EXPECT_EQ(Quaternion::Euler(angles), q)
                    << "Euler(" << pitch << ", " << yaw << ", " << roll << ") read " << angles;
            }
    EXPECT_NEAR(Quaternion::Euler(90, 30, 20).eulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(Quaternion::Euler(90, 30, 20).eulerAngles().y, 10, 1e-2f);
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    Vector3 v(1, 2, 3);
    EXPECT_EQ((yaw * pitch) * v, yaw * (pitch * v));
    EXPECT_EQ((yaw * pitch) * Vector3::forward(), Vector3::down());
    EXPECT_EQ((pitch * yaw) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::Inverse(yaw * pitch) * ((yaw * pitch) * v), v);
    EXPECT_EQ(pitch * Quaternion::Inverse(pitch), Quaternion::identity());
}

TEST(Quaternion, EqualityComparesRotations) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Negated(q)); // q and -q are the same rotation
    EXPECT_FALSE(q.Equals(Negated(q)));
    EXPECT_TRUE(Quaternion::identity() != Quaternion::Euler(0, 1, 0));
    EXPECT_TRUE(Quaternion::identity() == Quaternion::Euler(0, 0.05f, 0));
}

TEST(Quaternion, AngleIsTheShortestTurnBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float expected;
    };
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::identity(), Quaternion::Euler(0, 270, 0), 90},
        {Quaternion::identity(), Quaternion::Euler(0, 200, 0), 160},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
        {Quaternion::Euler(30, 0, 0), Negated(Quaternion::Euler(30, 0, 0)), 0},
        {Quaternion::identity(), Quaternion::Euler(0, 0, 180), 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-2f) << c.a << " " << c.b;
}

TEST(Quaternion, AngleAxisRoundTrips) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    const Case cases[] = {
        {90, Vector3::up()},
        {30, Vector3(1, 1, 0)},
        {180, Vector3::right()},
        {300, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        float angle = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_EQ(axis, c.axis.normalized());
    }
    float angle = -1;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_NEAR(axis.magnitude(), 1, 1e-6f); // still a usable axis
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()).Equals(Quaternion::identity()));
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},   {Vector3::up(), Vector3(0, 0, 5)},
        {Vector3(1, 2, 3), Vector3(1, 2, 3)}, // identical
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)}, {Vector3::forward(), Vector3::back()}, // opposite
        {Vector3::up(), Vector3::down()},         {Vector3::right(), Vector3(-3, 0, 0)},
        {Vector3(1, 2, 3), Vector3(-1, -2, -3)},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_EQ(q * c.from.normalized(), c.to.normalized()) << c.from << " -> " << c.to;
        // The smallest such turn: exactly the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to),
                    1e-2f)
            << c.from << " -> " << c.to;
    }
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::forward(), Vector3::forward())
                    .Equals(Quaternion::identity()));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpOnUpsSide) {
    const Vector3 directions[] = {
        Vector3::forward(),     Vector3::right(),     Vector3::back(),       Vector3(1, 1, 1),
        Vector3(0, -1, 0.001f), Vector3(-3, 0.2f, 5), Vector3(0.2f, -4, -1),
    };
    for (const Vector3& direction : directions) {
        Quaternion q = Quaternion::LookRotation(direction);
        EXPECT_EQ(q * Vector3::forward(), direction.normalized()) << direction;
        Vector3 up = q * Vector3::up();
        // Up lies in the plane spanned by the direction and world up, on world up's side.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(direction, Vector3::up()).normalized()), 0,
                    1e-5f)
            << direction;
        EXPECT_GT(up.y, 0) << direction;
        EXPECT_NEAR(Vector3::Dot(up, direction.normalized()), 0, 1e-5f) << direction;
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(),
              Vector3::right());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()).Equals(Quaternion::identity()));

    // An up that is almost along forward leaves a very short right vector; the rotation
    // must still be orthonormal and look exactly along forward.
    const Vector3 nearlyParallel[][2] = {
        {{0.3f, 1, -0.7f}, Vector3(0.3f, 1, -0.7f) * 3 + Vector3(3e-4f, -3e-4f, 1.5e-4f)},
        {{0.104086f, -0.0896874f, -0.111354f},
         Vector3(0.104086f, -0.0896874f, -0.111354f) * 3 + Vector3(2e-5f, -2e-5f, 1e-5f)},
    };
    for (const auto& [direction, up] : nearlyParallel) {
        Quaternion q = Quaternion::LookRotation(direction, up);
        EXPECT_EQ(q * Vector3::forward(), direction.normalized()) << direction;
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), direction.normalized()), 0, 1e-5f);
    }

    // Looking straight along up has no defined roll but must still look the right way.
    for (const Vector3& direction : {Vector3::up(), Vector3(0, -2, 0)}) {
        Quaternion q = Quaternion::LookRotation(direction);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
        EXPECT_EQ(q * Vector3::forward(), direction.normalized());
    }
}

TEST(Quaternion, RotateTowardsStepsWithoutOvershoot) {
    Quaternion target = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), target, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60, 1e-2f);
    EXPECT_EQ(step, Quaternion::Euler(0, 30, 0));

    Quaternion current = Quaternion::identity();
    for (int i = 0; i < 4; ++i)
        current = Quaternion::RotateTowards(current, target, 40);
    EXPECT_TRUE(current.Equals(target)); // the last step lands exactly
}

TEST(Quaternion, SlerpAndLerpTakeTheShorterArc) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    EXPECT_EQ(Quaternion::Slerp(a, b, 2), b); // clamped
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));

    // The sign of the target does not change the path.
    EXPECT_EQ(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::Lerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0));
    // 10 -> 350 degrees goes through 0, not through 180.
    Quaternion from = Quaternion::Euler(0, 10, 0), to = Quaternion::Euler(0, 350, 0);
    EXPECT_EQ(Quaternion::Slerp(from, to, 0.5f), Quaternion::identity());
    EXPECT_EQ(Quaternion::Lerp(from, to, 0.5f), Quaternion::identity());
}

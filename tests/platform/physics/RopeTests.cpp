#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RopeJoint.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform;
using testing_support::TestWorld;

namespace {

constexpr float kPi = 3.14159265f;

/// A boom tip going round a slewing crane and a ball hanging from it on a rope.
struct HangingBall {
    Transform* tip = nullptr;
    Rigidbody* ball = nullptr;
    RopeJoint* rope = nullptr;
    float radius = 0.5f;

    HangingBall(float mass, float tipHeight, float ropeLength, float slewRadius) {
        tip = GameObject::Create("BoomTip")->transform();
        tip->SetPosition({slewRadius, tipHeight, 0});
        GameObject* object = GameObject::Create("Ball");
        object->SetActive(false);
        object->transform()->SetPosition({slewRadius, tipHeight - ropeLength - radius, 0});
        object->AddComponent<SphereCollider>()->radius = radius;
        ball = object->AddComponent<Rigidbody>();
        ball->mass = mass;
        ball->drag = 0;
        ball->angularDrag = 0;
        rope = object->AddComponent<RopeJoint>();
        rope->anchor = tip;
        rope->hangPoint = {0, radius, 0};
        rope->length = ropeLength;
        object->SetActive(true);
    }

    /// Horizontal distance of the ball from below the tip.
    float Swing() const {
        Vector3 offset = ball->transform()->position() - tip->position();
        offset.y = 0;
        return offset.magnitude();
    }
    /// Kinetic and potential energy of the ball (the tip stands still).
    float Energy() const {
        const float m = ball->mass;
        const float spin = 0.4f * m * radius * radius * ball->angularVelocity().sqrMagnitude();
        return 0.5f * m * ball->velocity().sqrMagnitude() + 0.5f * spin +
               m * 9.81f * ball->transform()->position().y;
    }
};

struct RopeCase {
    float mass;       // kg
    float tipHeight;  // m: a low or a steep boom
    float ropeLength; // m
};

class RopeSlewAndStop : public testing::TestWithParam<RopeCase> {};

} // namespace

// The crane slews for three seconds and stops: the load swings, the swing dies away within
// seconds, the rope never stretches or slackens by more than 1 %, and once the crane stands
// the load's energy never grows. Light and heavy loads, short and long ropes alike.
TEST_P(RopeSlewAndStop, SwingsDecaysAndHoldsItsLength) {
    const RopeCase c = GetParam();
    TestWorld test;
    const float slewRadius = 12;
    HangingBall rig(c.mass, c.tipHeight, c.ropeLength, slewRadius);
    test.Step();

    const float slewRate = 20 * kPi / 180; // rad/s
    float angle = 0, worstStretch = 0;
    for (int frame = 0; frame < 150; ++frame) {
        angle += slewRate * 0.02f;
        rig.tip->SetPosition(
            {slewRadius * std::cos(angle), c.tipHeight, slewRadius * std::sin(angle)});
        test.Step();
        worstStretch =
            std::max(worstStretch, std::fabs(rig.rope->CurrentLength() / c.ropeLength - 1));
    }
    // Energy above the load's rest, the measure of the swing whatever its period.
    const float rest = c.mass * 9.81f * (c.tipHeight - c.ropeLength - rig.radius);
    const float atStop = rig.Energy() - rest;
    float previous = rig.Energy(), worstGain = 0, late = 0;
    for (int frame = 0; frame < 400; ++frame) { // eight seconds standing
        test.Step();
        const float energy = rig.Energy();
        worstGain = std::max(worstGain, energy - previous);
        previous = energy;
        worstStretch =
            std::max(worstStretch, std::fabs(rig.rope->CurrentLength() / c.ropeLength - 1));
        if (frame >= 250) late = std::max(late, energy - rest); // after five seconds
    }
    EXPECT_GT(atStop, 0.001f * c.mass) << "slewing and stopping sets the load swinging";
    EXPECT_LT(late, 0.02f * atStop) << "the swing dies away within seconds";
    EXPECT_LT(worstStretch, 0.01f) << "the rope holds its length";
    // Rounding noise only: a ten-thousandth of the swing's energy at the stop.
    EXPECT_LE(worstGain, 1e-4f * atStop) << "energy never grows";
    const Vector3 at = rig.ball->transform()->position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

INSTANTIATE_TEST_SUITE_P(Loads, RopeSlewAndStop,
                         testing::Values(RopeCase{25, 14, 4},     // an empty hook, short rope
                                         RopeCase{2500, 20, 8},   // a wrecking ball
                                         RopeCase{60000, 9, 3},   // a heavy load, low boom
                                         RopeCase{800, 40, 30})); // a long rope, steep boom

// Hoisting shortens the rope and the load follows; a machine placed elsewhere by code takes
// its load along instead of flinging it; taking the anchor away lets the load fall free;
// destroying the load or the rope mid-swing leaves the simulation running.
TEST(RopeJoint, HoistPlacementReleaseAndTeardown) {
    TestWorld test;
    HangingBall rig(500, 15, 6, 0);
    test.Simulate(0.5f);
    EXPECT_NEAR(rig.ball->transform()->position().y, 15 - 6 - 0.5f, 0.06f);

    rig.rope->SetLength(3);
    test.Simulate(1.0f);
    EXPECT_NEAR(rig.rope->CurrentLength(), 3, 0.03f);
    rig.tip->SetPosition({200, 15, -80});
    test.Step();
    EXPECT_LT(rig.ball->velocity().magnitude(), 1) << "a placement is no motion";
    EXPECT_NEAR(rig.rope->CurrentLength(), 3, 0.03f);
    rig.rope->SetLength(-1); // refused with a warning
    EXPECT_FLOAT_EQ(rig.rope->length, 3);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "RopeJoint Ball: rope length must be finite and not negative"));

    rig.rope->anchor = nullptr;
    test.Simulate(0.5f);
    EXPECT_LT(rig.ball->velocity().y, -3) << "without an anchor the load falls free";

    HangingBall second(500, 15, 6, 5);
    test.Simulate(0.2f);
    second.tip->SetPosition({9, 15, 0});
    test.Step();
    platform::Destroy(second.ball->gameObject());
    test.Simulate(0.2f);
    HangingBall third(500, 15, 6, -5);
    test.Simulate(0.2f);
    platform::Destroy(third.rope);
    test.Simulate(0.5f);
    EXPECT_LT(third.ball->velocity().y, -3) << "a destroyed rope lets go";
}

// A hook lowered onto the ground rests there on a slack rope: the rope never presses it into
// the ground, and it lies still; hoisting takes it up again.
TEST(RopeJoint, SlackRopeLetsTheLoadRestAndHoistingLiftsIt) {
    TestWorld test;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    HangingBall rig(300, 8, 6, 0);
    test.Simulate(0.5f);
    rig.rope->SetLength(9); // paid out: the ball reaches the ground
    test.Simulate(3);
    EXPECT_NEAR(rig.ball->transform()->position().y, rig.radius, 0.03f) << "rests on the ground";
    float fastest = 0;
    for (int frame = 0; frame < 50; ++frame) {
        test.Step();
        fastest = std::max(fastest, rig.ball->velocity().magnitude());
    }
    EXPECT_LT(fastest, 0.05f) << "no jitter on a slack rope";
    rig.rope->SetLength(4);
    test.Simulate(2);
    EXPECT_NEAR(rig.rope->CurrentLength(), 4, 0.04f);
    EXPECT_GT(rig.ball->transform()->position().y, 3) << "hoisted off the ground";
}

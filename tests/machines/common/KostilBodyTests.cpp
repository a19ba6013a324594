#include "machines/common/KostilBody.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A free body without gravity or drag and its stabiliser.
struct Stabilised {
    platform::GameObject* object = platform::GameObject::Create("Body");
    platform::Rigidbody* body = nullptr;
    KostilBody* kostil = nullptr;

    explicit Stabilised(Vector3 velocity, bool running) {
        object->SetActive(false);
        object->AddComponent<platform::BoxCollider>();
        body = object->AddComponent<platform::Rigidbody>();
        body->useGravity = false;
        body->drag = 0;
        body->angularDrag = 0;
        kostil = object->AddComponent<KostilBody>();
        kostil->SelfRigidbody = body;
        kostil->SetEnabled(running);
        object->SetActive(true);
        body->SetVelocity(velocity);
    }
};

} // namespace

// A check puts back the velocity before a jump, damped once above the limit and twice from
// twice the limit on; a change within the limit is left alone.
TEST(KostilBody, JumpsAreReplacedByTheDampedVelocityBeforeThem) {
    struct Case {
        float after, expected;
    } cases[] = {{2.4f, 2.4f},  {2.5f, 2.5f},  {2.6f, 1.8f},
                 {2.99f, 1.8f}, {3.0f, 1.62f}, {-1.0f, 1.62f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        TestWorld test;
        Stabilised s({2, 0, 0}, false);
        s.kostil->oldVelosVector3 = {2, 0, 0};
        s.body->SetVelocity({c.after, 0, 0});
        s.kostil->Record();
        s.kostil->Check();
        EXPECT_NEAR(s.body->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(s.kostil->oldVelosVector3.x, c.expected, 1e-4f) << "what the check left";
    }
}

// Running on the physics steps: a body already moving faster than the limit when the
// stabiliser starts is stopped at the first check (the velocity before it is zero), and a
// yaw rate of 0.3 is cut to 0.1 at the next check with the other axes kept.
TEST(KostilBody, FirstCheckAndYawLimitOnThePhysicsSteps) {
    TestWorld test;
    Stabilised s({1, 0, 0}, false);
    s.kostil->SetEnabled(true);
    EXPECT_NEAR(s.kostil->curentVelosVector3.x, 1, 1e-4f) << "recorded at once";
    test.Step(3);
    EXPECT_NEAR(s.body->velocity().magnitude(), 0, 1e-4f);

    s.body->SetAngularVelocity({0.2f, 0.3f, -0.1f});
    test.Step(3);
    Vector3 spin = s.body->angularVelocity();
    EXPECT_NEAR(spin.y, 0.1f, 1e-4f);
    EXPECT_NEAR(spin.x, 0.2f, 1e-3f);
    EXPECT_NEAR(spin.z, -0.1f, 1e-3f);
    s.body->SetAngularVelocity({0, -0.5f, 0});
    test.Step(3);
    EXPECT_NEAR(s.body->angularVelocity().y, -0.1f, 1e-4f);
}

/*
 * Steps small scenes of box colliders and checks the trigger messages they produce.
 * ContactRecorder components add strings such as Zone:TriggerEnter:Cart, receiver first, to the
 * list behind Messages(), and the tests count or compare them by name. The list outlives a single
 * test, so it is cleared before the boxes are built. Where a check follows a call with no step
 * between, it pins down what that call sends by itself.
 */
#include "PhysicsTestSupport.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace physics_tests;
using testing_support::TestWorld;

namespace {

/// A zone behaviour whose enter handler fails.
class ThrowOnEnter : public Behaviour {
    GW_OBJECT(ThrowOnEnter, Behaviour)
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};
GW_REFLECT(ThrowOnEnter) {}

// The cart starts clear of the zone, its right face at -4.5 and the zone's left face at -1, so no
// trigger message is due until a test moves it. The body is kinematic, so gravity does not pull
// the cart away from where a test puts it.
struct TriggerScene {
    TestWorld test;
    BoxCollider* zone;
    BoxCollider* cart;
    Rigidbody* body;
    TriggerScene() {
        Messages().clear();
        zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->gameObject()->AddComponent<ContactRecorder>();
        cart = MakeBox("Cart", {-5, 0, 0}, {1, 1, 1});
        cart->gameObject()->AddComponent<ContactRecorder>();
        body = cart->gameObject()->AddComponent<Rigidbody>();
        body->isKinematic = true;
    }
};

} // namespace

// A kinematic body moved through a trigger in small steps must produce exactly one enter and
// one exit on each side, with stays only while it overlaps: zones count entries.
TEST(Triggers, KinematicBodyThroughATriggerEntersAndLeavesOnce) {
    TriggerScene scene;
    int staysWhileInside = 0;
    for (int i = 0; i <= 100; ++i) {
        scene.cart->transform()->SetPosition({-5.0f + 0.1f * static_cast<float>(i), 0, 0});
        scene.test.Step();
        float x = -5.0f + 0.1f * static_cast<float>(i);
        // The half widths 1 and 0.5 add up to 1.5, so the boxes overlap while |x| < 1.5. The
        // margin leaves out the steps that merely touch, at -1.5 and 1.5, which leaves 29 steps,
        // from -1.4 to 1.4.
        bool overlapping = std::abs(x) < 1.5f - 1e-3f;
        if (overlapping && i > 0) ++staysWhileInside;
    }
    EXPECT_EQ(Count("Zone:TriggerEnter:Cart"), 1);
    EXPECT_EQ(Count("Cart:TriggerEnter:Zone"), 1);
    EXPECT_EQ(Count("Zone:TriggerExit:Cart"), 1);
    EXPECT_EQ(Count("Cart:TriggerExit:Zone"), 1);
    int stays = Count("Zone:TriggerStay:Cart");
    // For 29 overlapping steps this accepts 26 to 30 stays, as the step that reports the enter
    // need not bring a stay and a touching step may count either way.
    EXPECT_GE(stays, staysWhileInside - 3);
    EXPECT_LE(stays, staysWhileInside + 1);
    EXPECT_EQ(Count("Cart:TriggerStay:Zone"), stays);
    // Order on the zone's side: enter, stays, exit.
    std::vector<std::string> zoneSide;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and skips the cart's own messages.
    for (const auto& m : Messages())
        if (m.rfind("Zone:", 0) == 0) zoneSide.push_back(m);
    ASSERT_FALSE(zoneSide.empty());
    EXPECT_EQ(zoneSide.front(), "Zone:TriggerEnter:Cart");
    EXPECT_EQ(zoneSide.back(), "Zone:TriggerExit:Cart");
    EXPECT_TRUE(TestWorld::Errors().empty());
}

// All three boxes overlap one another but none has a Rigidbody, so the empty list covers both a
// trigger against a solid box and a trigger against a trigger.
TEST(Triggers, TwoStaticCollidersNeverTalk) {
    TestWorld test;
    Messages().clear();
    auto* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<ContactRecorder>();
    auto* wall = MakeBox("Wall", {0.5f, 0, 0}, {1, 1, 1});
    wall->gameObject()->AddComponent<ContactRecorder>();
    auto* other = MakeBox("OtherZone", {0, 0.5f, 0}, {1, 1, 1}, true);
    other->gameObject()->AddComponent<ContactRecorder>();
    test.Step(5);
    EXPECT_TRUE(Messages().empty());
}

TEST(Triggers, DeactivatingInsideSendsTheExitToTheOtherSideOnly) {
    TriggerScene scene;
    scene.cart->transform()->SetPosition({0, 0, 0});
    scene.test.Step(2);
    ASSERT_EQ(Count("Zone:TriggerEnter:Cart"), 1);
    Messages().clear();
    scene.cart->gameObject()->SetActive(false);
    // No step has run since SetActive, so the exit has to come from that call. Comparing the whole
    // list also proves that the cart itself heard nothing.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Zone:TriggerExit:Cart"}));
    scene.test.Step(3);
    EXPECT_EQ(Count("Zone:TriggerExit:Cart"), 1) << "no second exit after the step";
    EXPECT_EQ(Count("Zone:TriggerStay:Cart"), 0);

    // Back on: a fresh enter.
    Messages().clear();
    scene.cart->gameObject()->SetActive(true);
    scene.test.Step(2);
    EXPECT_EQ(Count("Zone:TriggerEnter:Cart"), 1);
    EXPECT_EQ(Count("Cart:TriggerEnter:Zone"), 1);

    // The zone itself switched off: the cart is told it left, the zone hears nothing more.
    Messages().clear();
    // This step shows that the pair still overlaps before the zone is switched off; otherwise a
    // missing exit message could mean that the cart was already outside.
    scene.test.Step();
    ASSERT_GT(Count("Zone:TriggerStay:Cart"), 0);
    scene.zone->gameObject()->SetActive(false);
    EXPECT_EQ(Count("Cart:TriggerExit:Zone"), 1);
    scene.test.Step(2);
    EXPECT_EQ(Count("Zone:TriggerExit:Cart"), 0);
}

TEST(Triggers, DestroyedObjectGetsNoMessages) {
    TriggerScene scene;
    scene.cart->transform()->SetPosition({0, 0, 0});
    scene.test.Step(2);
    Messages().clear();
    // The checks read the log by name and leave the cart pointer alone from here on. They wait
    // until after the steps, so they do not depend on when within them the exit is sent.
    Destroy(scene.cart->gameObject());
    scene.test.Step(3);
    EXPECT_EQ(Count("Zone:TriggerExit:Cart"), 1);
    EXPECT_EQ(Count("Cart:TriggerExit:Zone"), 0);
    EXPECT_EQ(Count("Zone:TriggerStay:Cart"), 0);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(Triggers, TimeScaleZeroFreezesMessagesAndBodies) {
    TriggerScene scene;
    scene.body->isKinematic = false;
    scene.body->useGravity = true;
    scene.cart->transform()->SetPosition({0, 10, 0});
    scene.test.Step();
    // One step has already run with gravity on, so the body is falling when time stops. Its height
    // must then stay exactly the same over 20 steps, with no tolerance.
    scene.test.world().time.timeScale = 0;
    Vector3 before = scene.cart->transform()->position();
    Messages().clear();
    scene.test.Step(20);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(scene.cart->transform()->position().y, before.y);
    scene.test.world().time.timeScale = 1;
    scene.test.Step(5);
    EXPECT_LT(scene.cart->transform()->position().y, before.y);
}

// A trigger handler that throws ends its own call: the zone's next behaviour still hears the
// entry, and the frame goes on.
TEST(Triggers, AHandlerThatThrowsLetsTheNextBehaviourHearTheMessage) {
    TestWorld test;
    Messages().clear();
    BoxCollider* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // The order matters: the throwing behaviour is added before the recorder. The other way round,
    // the recorder could hear the entry before the throw and the test would prove nothing.
    zone->gameObject()->AddComponent<ThrowOnEnter>();
    zone->gameObject()->AddComponent<ContactRecorder>();
    BoxCollider* cart = MakeBox("Cart", {-5, 0, 0}, {1, 1, 1});
    cart->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    // This step runs with the cart still outside, so the move that follows is a real entry.
    test.Step();
    cart->transform()->SetPosition({0, 0, 0});
    EXPECT_NO_THROW(test.Step(2));
    EXPECT_EQ(Count("Zone:TriggerEnter:Cart"), 1);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Error,
                                  "Exception in OnTriggerEnter of Zone (ThrowOnEnter): boom"));
}

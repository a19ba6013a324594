/*
 * Runs small physics scenes in a TestWorld and compares the outcome with positions, velocities and
 * messages worked out by hand. A typical test places boxes through the shared helpers, adds a
 * Rigidbody to what should move, then steps or simulates before reading the poses back from the
 * transforms. Contact checks go through ContactRecorder, whose message list outlives a test and
 * has to be cleared first. Resting heights rely on the ground's top face lying at y = 0.
 */
#include "PhysicsTestSupport.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace physics_tests;
using testing_support::TestWorld;

namespace {

// The box is 1 m thick and centred at y = -0.5, so its top face is y = 0 and a unit box at rest on
// it has its centre at 0.5. It reaches 20 m from the origin along x and z.
BoxCollider* MakeGround() { return MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

} // namespace

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheGround) {
    TestWorld test;
    MakeGround();
    auto* box = MakeBox("Crate", {0, 3, 0}, {1, 1, 1});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    body->mass = 10;
    test.Simulate(3);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 0.05f);
}

// A box dropped on the ground is told it hit with contact points on the ground's surface and
// normals pointing up at it; the ground is told too, with normals pointing down.
TEST(Collisions, BoxDroppedOnTheGroundReportsContactPoints) {
    TestWorld test;
    // The list is shared by the whole process, so entries left by an earlier test with the same
    // object names would spoil the exact counts below.
    Messages().clear();
    auto* ground = MakeGround();
    auto* groundRecorder = ground->gameObject()->AddComponent<ContactRecorder>();
    auto* box = MakeBox("Crate", {0, 2, 0}, {1, 1, 1});
    auto* recorder = box->gameObject()->AddComponent<ContactRecorder>();
    box->gameObject()->AddComponent<Rigidbody>();
    test.Simulate(2);
    EXPECT_EQ(Count("Crate:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Ground:CollisionEnter:Crate"), 1);
    // Falling 1.5 m takes about 0.55 s, so well over a second of the two is left for resting
    // contact, and more than ten stays fit in easily.
    EXPECT_GT(Count("Crate:CollisionStay:Ground"), 10);
    ASSERT_FALSE(recorder->collisions.empty());
    // Records are appended in the order they arrive, so the front one is the first contact, not a
    // later stay.
    const Collision& hit = recorder->collisions.front();
    EXPECT_EQ(hit.collider.get(), ground);
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    EXPECT_EQ(hit.thisCollider.get(), box);
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_LE(std::abs(p.point.x), 0.51f);
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);
    }
    // The other side's velocity minus ours, as it was at impact.
    EXPECT_GT(hit.relativeVelocity.y, 1.0f);
    ASSERT_FALSE(groundRecorder->collisions.empty());
    EXPECT_NEAR(groundRecorder->collisions.front().contacts.front().normal.y, -1, 1e-3f);

    // Lifted off: one exit each.
    box->transform()->SetPosition({0, 10, 0});
    // Two steps give the lost contact time to be reported, while the box, 10 m up, falls less than
    // a centimetre and cannot touch the ground again.
    test.Step(2);
    EXPECT_EQ(Count("Crate:CollisionExit:Ground"), 1);
    EXPECT_EQ(Count("Ground:CollisionExit:Crate"), 1);
}

// Child colliders without a body of their own are parts of the parent's body: they fall with
// it, rest on both parts, queries name the part that was hit, and messages reach the part's
// object and the body's object.
TEST(Rigidbody, ChildCollidersFormOneCompoundBody) {
    TestWorld test;
    Messages().clear();
    MakeGround();
    auto* root = GameObject::Create("Cart");
    root->transform()->SetPosition({0, 3, 0});
    root->AddComponent<ContactRecorder>();
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = 50;
    auto* left = MakeBox("Left", {0, 0, 0}, {1, 1, 1});
    left->transform()->SetParent(root->transform(), false);
    left->transform()->SetLocalPosition({-2, 0, 0});
    auto* right = MakeBox("Right", {0, 0, 0}, {1, 1, 1});
    right->transform()->SetParent(root->transform(), false);
    right->transform()->SetLocalPosition({2, 0, 0});
    // Left gets no recorder, so its landing shows up only as one of the two messages recorded by
    // Cart.
    right->gameObject()->AddComponent<ContactRecorder>();
    test.Simulate(3);
    EXPECT_EQ(left->attachedRigidbody(), body);
    EXPECT_EQ(right->attachedRigidbody(), body);
    // Resting on both boxes: level, at half a box above the ground.
    EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root->transform()->position().x, 0, 0.05f);
    // Two equal boxes at x = -2 and x = 2 balance at x = 0; a body that took in just one of them
    // would have its centre shifted to that side.
    EXPECT_NEAR(body->worldCenterOfMass().x, 0, 0.05f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.rigidbody(), body);
    // The ray starts at y = 5 and the resting box's top is at y = 1, hence 4.
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
    ASSERT_TRUE(Physics::Raycast({-2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, left);

    EXPECT_EQ(Count("Right:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Cart:CollisionEnter:Ground"), 2) << "one per part, to the body's object";
}

TEST(Rigidbody, SwitchingKinematicAndBackKeepsThePose) {
    TestWorld test;
    MakeGround();
    auto* box = MakeBox("Crate", {1, 4, 2}, {1, 1, 1});
    box->transform()->SetEulerAngles({0, 30, 0});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    // Ten steps of 0.02 s drop the crate by about 0.2 m, so it is still well above the ground when
    // it is frozen, and no contact disturbs the poses compared below.
    test.Step(10);
    Vector3 falling = box->transform()->position();
    body->isKinematic = true;
    test.Step(10);
    EXPECT_NEAR(Vector3::Distance(box->transform()->position(), falling), 0, 1e-4f)
        << "a kinematic body stays where it was";
    body->isKinematic = false;
    test.Step();
    Vector3 after = box->transform()->position();
    EXPECT_NEAR(after.x, falling.x, 1e-3f);
    EXPECT_NEAR(after.z, falling.z, 1e-3f);
    // The first bound catches a jump back up towards the start at y = 4, the second a jump down;
    // one step from rest falls only about 4 mm.
    EXPECT_LE(after.y, falling.y);
    EXPECT_GT(after.y, falling.y - 0.05f) << "no jump: it starts falling again from rest";
    EXPECT_NEAR(box->transform()->eulerAngles().y, 30, 0.1f);
}

TEST(Rigidbody, MovingTheTransformByCodeTeleportsTheBody) {
    TestWorld test;
    auto* box = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({1, 0, 0});
    test.Step(10);
    // With gravity off, the set velocity alone moves the box: ten steps of 0.02 s at 1 m/s make
    // 0.2 m.
    EXPECT_NEAR(box->transform()->position().x, 0.2f, 1e-3f);
    box->transform()->SetPosition({50, 0, 0});
    test.Step(10);
    EXPECT_NEAR(box->transform()->position().x, 50.2f, 1e-3f) << "moved there, velocity kept";

    // Re-parenting under a moved parent is a move by code as well.
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({0, 100, 0});
    box->transform()->SetParent(holder->transform(), false);
    box->transform()->SetLocalPosition({0, 0, 0});
    test.Step();
    // Only y is compared, because the velocity of 1 m/s along x may have moved the box on during
    // the step.
    EXPECT_NEAR(box->transform()->position().y, 100, 1e-3f);
}

TEST(Rigidbody, KinematicBodyPushesADynamicOne) {
    TestWorld test;
    auto* pusher = MakeBox("Pusher", {-2, 0, 0}, {1, 1, 1});
    auto* kinematic = pusher->gameObject()->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    auto* crate = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    auto* body = crate->gameObject()->AddComponent<Rigidbody>();
    body->useGravity = false;
    // The target advances 0.05 m a step, or 2.5 m/s, beginning at the pusher's own position. Both
    // boxes are 1 m wide, so their faces meet once the pusher reaches x = -1, at i = 20.
    for (int i = 0; i < 50; ++i) {
        kinematic->MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0, 0});
        test.Step();
    }
    // The last i is 49, so the final target is -2 + 2.45 = 0.45, to be reached within the step
    // that follows the call.
    EXPECT_NEAR(pusher->transform()->position().x, -2.0f + 0.05f * 49, 1e-4f);
    // The pusher's front face ends at 0.95, so a crate still centred at 0 would be deep inside it.
    EXPECT_GT(crate->transform()->position().x, 0.3f);
}

TEST(Rigidbody, BadValuesAreRefusedWithAWarningAndTheWorldRuns) {
    TestWorld test;
    MakeGround();
    auto* box = MakeBox("Crate", {0, 2, 0}, {1, 1, 1});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    body->SetVelocity({NAN, 0, 0});
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Warning, "Rigidbody Crate: non-finite velocity refused"));
    body->AddForce({INFINITY, 0, 0});
    body->MovePosition({0, NAN, 0});
    // The velocity's warning is expected straight from its setter, but a pose written through the
    // transform is judged after a step, when the physics has had to take it over.
    box->transform()->SetPosition({NAN, 0, 0});
    test.Step();
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "Rigidbody Crate: non-finite pose set by code; refused"));
    EXPECT_TRUE(std::isfinite(box->transform()->position().x));

    // A zero height leaves the box without volume. The object still gets a body, and its position
    // must stay finite even though the size is refused.
    auto* flat = MakeBox("Flat", {5, 2, 0}, {1, 0, 1});
    flat->gameObject()->AddComponent<Rigidbody>();
    test.Step();
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Warning,
        "BoxCollider Flat: box size must be positive on every axis; size refused"));
    test.Simulate(2);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f) << "the rest of the world runs";
    EXPECT_TRUE(std::isfinite(flat->transform()->position().y));
}

// World bounds follow rotation and scale of the object and its parents.
TEST(Colliders, BoundsOfRotatedScaledShapes) {
    TestWorld test;
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* box = MakeBox("Box", {0, 0, 0}, {1, 2, 4});
    // The centre is in local units, so the parent's scale of 2 puts it at y = 2 in the world.
    box->center = {0, 1, 0};
    box->transform()->SetParent(parent->transform(), false);
    box->transform()->SetLocalPosition({10, 0, 0});
    box->transform()->SetLocalEulerAngles({0, 90, 0});
    Bounds b = box->bounds();
    // Scaled 2x: 2 x 4 x 8, turned 90 degrees about y: 8 along x, 2 along z; the parent's scale
    // doubles the local position too.
    EXPECT_NEAR(b.center.x, 20, 1e-4f);
    EXPECT_NEAR(b.center.y, 2, 1e-4f);
    EXPECT_NEAR(b.size().x, 8, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);

    box->transform()->SetLocalEulerAngles({0, 45, 0});
    // At 45 degrees both sides of the 2 x 8 footprint project onto each axis: (2 + 8) * 0.7071 =
    // 7.07, the same for x and z.
    float diagonal = (2.0f + 8.0f) * std::sqrt(0.5f);
    EXPECT_NEAR(box->bounds().size().x, diagonal, 1e-3f);
    EXPECT_NEAR(box->bounds().size().z, diagonal, 1e-3f);

    auto* sphere = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    sphere->transform()->SetLocalScale({1, 3, 1});
    EXPECT_NEAR(sphere->bounds().size().y, 3, 1e-4f);
    auto* capsule = GameObject::Create("Pill")->AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along z, so its default height of 2 shows on z and its diameter
    // of 1 on x.
    capsule->direction = 2;
    EXPECT_NEAR(capsule->bounds().size().z, 2, 1e-4f);
    EXPECT_NEAR(capsule->bounds().size().x, 1, 1e-4f);
}

TEST(Physics, BodiesCollidersAndWheelsFromASceneFile) {
    TestWorld test;
    test.WriteContent("scenes/site.json", R"({ "objects": [
      { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
        "components": [ { "type": "BoxCollider", "size": [50, 1, 50] } ] },
      { "name": "Car", "transform": { "position": [0, 2, 0] },
        "components": [ { "type": "Rigidbody", "mass": 800, "drag": 0.2, "freezeRotation": false },
                        { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.5, 0.5, 3] } ],
        "children": [
          { "name": "Wheel", "transform": { "position": [0, 0, 0] },
            "components": [ { "type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.2,
                              "suspensionSpring": { "spring": 30000, "damper": 3000,
                                                    "targetPosition": 0.5 },
                              "sidewaysFriction": { "stiffness": 2 } } ] },
          { "name": "Bumper", "transform": { "position": [0, 0.3, 1.6] },
            "components": [ { "type": "SphereCollider", "radius": 0.2, "isTrigger": true },
                            { "type": "CapsuleCollider", "radius": 0.1, "height": 1, "direction": 0 } ] } ] } ] })");
    ASSERT_TRUE(test.world().LoadSceneNow("site"));
    auto* car = GameObject::Find("Car")->GetComponent<Rigidbody>();
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->mass, 800);
    auto* wheel = GameObject::Find("Car/Wheel")->GetComponent<WheelCollider>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 30000);
    EXPECT_FLOAT_EQ(wheel->sidewaysFriction.stiffness, 2);
    auto* bumper = GameObject::Find("Car/Bumper")->GetComponent<SphereCollider>();
    EXPECT_TRUE(bumper->isTrigger);
    test.Simulate(1);
    // Bumper has no body of its own, so its collider belongs to the one on its parent Car.
    EXPECT_EQ(bumper->attachedRigidbody(), car);
    test.Simulate(3);
    EXPECT_TRUE(wheel->isGrounded());
    EXPECT_TRUE(TestWorld::Errors().empty());
}

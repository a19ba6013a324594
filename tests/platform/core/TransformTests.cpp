/*
 * Checks how a transform derives world values from its parent chain, and how reparenting, path
 * lookup, activation and rotation act on it. Every test constructs a TestWorld before it creates
 * any object. The first three share one rig whose parent is itself a root, so expected values can
 * be worked out by hand.
 */
#include "platform/core/GameObject.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::ExpectNear;
using testing_support::TestWorld;

namespace {

struct Rig {
    Transform* parent;
    Transform* child;
};

// A parent turned a quarter about y, moved and scaled, with a child offset along its x.
Rig MakeRig() {
    auto* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    return {parent, child};
}

} // namespace

TEST(Transform, WorldValuesComeFromTheParentChain) {
    TestWorld test;
    Rig rig = MakeRig();
    // Local +x of a parent turned 90 degrees about y points along world -z; scale 2 doubles it.
    ExpectNear(rig.child->position(), {10, 0, -2});
    ExpectNear(rig.child->forward(), {1, 0, 0});
    ExpectNear(rig.parent->InverseTransformPoint(rig.child->position()), {1, 0, 0});
    ExpectNear(rig.child->lossyScale(), {2, 2, 2});

    // Solves for the local position: minus the parent's (10, 0, 0) leaves (0, 4, 0), the turn
    // about y does not affect it, and dividing by scale 2 gives (0, 2, 0).
    rig.child->SetPosition({10, 4, 0});
    ExpectNear(rig.child->localPosition(), {0, 2, 0});
    // A direction is only rotated and keeps its length; a vector is scaled as well, hence the 2
    // below.
    ExpectNear(rig.parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(rig.parent->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    TestWorld test;
    Rig rig = MakeRig();
    auto* other = GameObject::Create("Other")->transform();
    other->SetLocalPosition({0, 5, 0});

    rig.child->SetParent(other, true);
    ExpectNear(rig.child->position(), {10, 0, -2});
    ExpectNear(rig.child->forward(), {1, 0, 0});
    ExpectNear(rig.child->lossyScale(), {2, 2, 2});
    EXPECT_EQ(other->childCount(), 1);
    EXPECT_EQ(rig.parent->childCount(), 0);

    // Without keeping the pose, the local values stay as they were.
    rig.child->SetParent(rig.parent, false);
    // Worked out while under Other: world (10, 0, -2) minus Other's (0, 5, 0).
    ExpectNear(rig.child->localPosition(), {10, -5, -2});

    // Leaving out the second argument keeps the world pose.
    rig.child->SetParent(nullptr);
    ExpectNear(rig.child->position(), rig.parent->TransformPoint({10, -5, -2}));
}

TEST(Transform, RefusesACycleAndFindsByPath) {
    TestWorld test;
    Rig rig = MakeRig();
    GameObject::Create("Grandchild", rig.child);
    // The child already hangs below the parent, so the call must leave the hierarchy alone and log
    // one error.
    rig.parent->SetParent(rig.child);
    EXPECT_EQ(rig.parent->parent(), nullptr);
    EXPECT_EQ(TestWorld::Errors().size(), 1u);
    EXPECT_EQ(rig.parent->Find("Child/Grandchild")->gameObject()->name, "Grandchild");
    // Each path step matches direct children only, so a deeper name alone finds nothing.
    EXPECT_EQ(rig.parent->Find("Grandchild"), nullptr);
}

TEST(Transform, MovingUnderAnInactiveParentDeactivates) {
    TestWorld test;
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* object = GameObject::Create("Object");
    object->transform()->SetParent(hidden->transform());
    // The object's own flag survives the move; only the hierarchy state follows the hidden parent.
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(object->activeInHierarchy());
}

TEST(Transform, RotateLookAtAndRotateAround) {
    TestWorld test;
    auto* t = GameObject::Create("T")->transform();
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0});
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
    t->SetPosition({1, 0, 0});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t->position(), {0, 0, -1});
}

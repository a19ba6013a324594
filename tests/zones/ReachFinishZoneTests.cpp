/*
 * Checks the callbacks of two zones that react to objects crossing their box. ReachZone records
 * one vehicle at a time and fires only on entry; FinishZone keeps a list of moving objects and has
 * separate callbacks for entry and exit. In both, whether an object is recorded is settled when it
 * enters, so callbacks and the enabled state have to be set before the object is moved in.
 */
#include "ZoneTestSupport.h"
#include "vehicles/Car.h"
#include "zones/FinishZone.h"
#include "zones/MovingObject.h"
#include "zones/ReachZone.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Construction;
using namespace zone_tests;
using testing_support::TestWorld;

namespace {

const Vector3 kInside{0, 0, 0};
const Vector3 kOutside{10, 0, 0};

struct ReachScene {
    TestWorld test;
    ReachZone* zone =
        Box("Zone", kInside, {4, 4, 4}, true)->gameObject()->AddComponent<ReachZone>();
    GameObject* car = Mover("Car", kOutside);
    int fired = 0;
    ReachScene() {
        car->AddComponent<Car>();
        test.Step();
    }
    // Separate from the constructor so a test can choose whether the callback exists before the
    // vehicle enters. The lambda holds this scene's address, so the scene must stay where it was
    // built while the callback is set.
    void Arm() {
        zone->SetReachAction([this] { ++fired; });
    }
};

} // namespace

TEST(ReachZone, VehicleEnteringFiresOnceAndLeavingReleasesIt) {
    ReachScene s;
    s.Arm();
    MoveTo(s.test, s.car, kInside);
    EXPECT_EQ(s.fired, 1);
    EXPECT_EQ(s.zone->reachedObject.get(), s.car);
    s.test.Step(5); // staying fires nothing more
    EXPECT_EQ(s.fired, 1);
    MoveTo(s.test, s.car, kOutside);
    EXPECT_FALSE(s.zone->reachedObject);
    EXPECT_EQ(s.fired, 1) << "leaving invokes nothing";
    MoveTo(s.test, s.car, kInside);
    EXPECT_EQ(s.fired, 2);
}

TEST(ReachZone, ObjectsWithoutACarAreIgnored) {
    ReachScene s;
    s.Arm();
    GameObject* crate = Mover("Crate", kOutside);
    MoveTo(s.test, crate, kInside);
    EXPECT_EQ(s.fired, 0);
    EXPECT_FALSE(s.zone->reachedObject);
}

// Entered with no callback, or the callback set while inside: it must leave and come back.
TEST(ReachZone, AVehicleAlreadyInsideWhenTheCallbackIsSetDoesNotFire) {
    ReachScene s;
    MoveTo(s.test, s.car, kInside);
    EXPECT_FALSE(s.zone->reachedObject) << "not recorded without a callback";
    s.Arm();
    s.test.Step(5);
    EXPECT_EQ(s.fired, 0);
    MoveTo(s.test, s.car, kOutside);
    MoveTo(s.test, s.car, kInside);
    EXPECT_EQ(s.fired, 1);
}

TEST(ReachZone, ClearingWhileInsideKeepsTheVehicleCounted) {
    ReachScene s;
    s.Arm();
    MoveTo(s.test, s.car, kInside);
    ASSERT_EQ(s.fired, 1);
    s.zone->ClearReachAction();
    EXPECT_EQ(s.zone->reachedObject.get(), s.car);
    int second = 0;
    // Setting a new callback does not replay the entry: the vehicle is still recorded as inside,
    // so second stays 0 until it has left and come back.
    s.zone->SetReachAction([&] { ++second; });
    s.test.Step(5);
    EXPECT_EQ(second, 0);
    MoveTo(s.test, s.car, kOutside);
    MoveTo(s.test, s.car, kInside);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(s.fired, 1);
}

TEST(ReachZone, ASecondVehicleWhileTheFirstIsInsideFiresNothing) {
    ReachScene s;
    s.Arm();
    MoveTo(s.test, s.car, kInside);
    GameObject* other = Mover("Other", kOutside);
    other->AddComponent<Car>();
    // At x = 0.5 the second car is well inside the zone, whose box runs from -2 to 2, but the car
    // already recorded keeps it from counting.
    MoveTo(s.test, other, {0.5f, 0, 0});
    EXPECT_EQ(s.fired, 1);
    EXPECT_EQ(s.zone->reachedObject.get(), s.car);
    // The second leaving does not release the first.
    MoveTo(s.test, other, kOutside);
    EXPECT_EQ(s.zone->reachedObject.get(), s.car);
}

TEST(ReachZone, ACallbackThatClearsItselfIsSafe) {
    ReachScene s;
    // The callback clears the member it was started from. If the zone ran that stored function
    // directly, its captures could be destroyed while the body is still executing.
    s.zone->SetReachAction([&] {
        ++s.fired;
        s.zone->ClearReachAction();
    });
    MoveTo(s.test, s.car, kInside);
    EXPECT_EQ(s.fired, 1);
    EXPECT_FALSE(s.zone->onReach);
}

namespace {

struct FinishScene {
    TestWorld test;
    FinishZone* zone =
        Box("Zone", kInside, {4, 4, 4}, true)->gameObject()->AddComponent<FinishZone>();
    GameObject* load = Mover("Load", kOutside);
    MovingObject* moving = load->AddComponent<MovingObject>();
    int reached = 0, out = 0;
    FinishScene() {
        zone->SetReachAction([this] { ++reached; });
        zone->SetOutAction([this] { ++out; });
        test.Step();
    }
};

} // namespace

TEST(FinishZone, ReachOnEntryOutOnExitOncePerStay) {
    FinishScene s;
    MoveTo(s.test, s.load, kInside);
    EXPECT_EQ(s.reached, 1);
    EXPECT_TRUE(s.zone->IsReached(s.load));
    s.test.Step(5);
    EXPECT_EQ(s.reached, 1);
    MoveTo(s.test, s.load, kOutside);
    EXPECT_EQ(s.out, 1);
    EXPECT_TRUE(s.zone->reachedObjects.empty());
    MoveTo(s.test, s.load, kInside);
    EXPECT_EQ(s.reached, 2);
}

// Entry is filtered by the enabled state and exit is not: the object never joins the list, yet its
// leaving still raises out to 1.
TEST(FinishZone, ADisabledMovingObjectNeverCountsButItsLeavingFiresOut) {
    FinishScene s;
    s.moving->SetEnabled(false);
    MoveTo(s.test, s.load, kInside);
    EXPECT_EQ(s.reached, 0);
    EXPECT_TRUE(s.zone->reachedObjects.empty());
    MoveTo(s.test, s.load, kOutside);
    EXPECT_EQ(s.out, 1);
}

TEST(FinishZone, PlainObjectsAndClearedActionsFireNothing) {
    FinishScene s;
    GameObject* plain = Mover("Plain", kOutside);
    MoveTo(s.test, plain, kInside);
    MoveTo(s.test, plain, kOutside);
    // Neither counter can go below 0, so a sum of 0 means both are 0.
    EXPECT_EQ(s.reached + s.out, 0);

    MoveTo(s.test, s.load, kInside);
    ASSERT_EQ(s.reached, 1);
    s.zone->ClearActions();
    EXPECT_TRUE(s.zone->IsReached(s.load)) << "the list stays";
    MoveTo(s.test, s.load, kOutside);
    EXPECT_EQ(s.out, 0);
    EXPECT_TRUE(s.zone->reachedObjects.empty()) << "leaving still releases";
}

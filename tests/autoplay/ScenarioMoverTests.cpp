#include "autoplay/ScenarioMover.h"
#include "platform/core/Log.h"
#include "support/ExpectNear.h"
#include "zones/Destroyer.h"
#include "zones/FinishZone.h"
#include "zones/MovingObject.h"
#include "zones/ZoneTestSupport.h"
#include "zones/gDestroyObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace Construction;
using namespace zone_tests;
using testing_support::ExpectNear;
using testing_support::TestWorld;

namespace {

/// A crate under a parent at x = 100, with a two-leg path given in the parent's space: in
/// through a 2 m zone at the parent's origin (via a corner), then out the other side.
struct MoverScene {
    TestWorld test;
    GameObject* site = GameObject::Create("Site");
    FinishZone* zone = nullptr;
    GameObject* crate = nullptr;
    ScenarioMover* mover = nullptr;
    std::vector<std::string> events;

    MoverScene() {
        site->transform()->SetPosition({100, 0, 0});
        zone = Box("Zone", {100, 0, 0}, {2, 2, 2}, true, site->transform())
                   ->gameObject()
                   ->AddComponent<FinishZone>();
        zone->SetReachAction([this] { events.push_back("in"); });
        zone->SetOutAction([this] { events.push_back("out"); });
        crate = Mover("Crate", {90, 0, 0});
        crate->transform()->SetParent(site->transform(), true);
        crate->AddComponent<MovingObject>();
        mover = crate->AddComponent<ScenarioMover>();
        mover->speed = 5;
        mover->segments = {MoverSegment{{{-10, 0, 5}, {0, 0, 5}, {0, 0, 0}}},
                           MoverSegment{{{10, 0, 0}}}};
        test.Step();
    }
};

} // namespace

// Each Go runs one leg to its last point, at the given speed, and the zone on the way sees the
// body arrive and leave, as it would see a machine.
TEST(ScenarioMover, RunsEachSegmentToItsEndAndFiresTheZonesOnTheWay) {
    MoverScene s;
    s.test.Step(10);
    ExpectNear(s.crate->transform()->position(), {90, 0, 0}); // waits for Go

    s.mover->Go();
    EXPECT_TRUE(s.mover->IsMoving());
    // 5 + 10 + 5 m at 5 m/s: 4 s, one fixed step of slack for the last move to land.
    s.test.Simulate(3.9f);
    EXPECT_TRUE(s.mover->IsMoving()) << "not there before its time";
    s.test.Simulate(0.2f);
    EXPECT_FALSE(s.mover->IsMoving());
    ExpectNear(s.crate->transform()->position(), {100, 0, 0});
    EXPECT_EQ(s.events, (std::vector<std::string>{"in"}));
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Info, "ScenarioMover Crate arrived at the end of segment 1"));

    s.test.Simulate(1); // staying put: nothing more
    EXPECT_EQ(s.events, (std::vector<std::string>{"in"}));

    s.mover->Go();
    s.test.Simulate(2.2f);
    ExpectNear(s.crate->transform()->position(), {110, 0, 0});
    EXPECT_EQ(s.events, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(s.mover->SegmentsStarted(), 2);
}

// The calls a scenario can get wrong are refused with a line in the log, never half done.
TEST(ScenarioMover, RefusesCallsThatWouldSkipOrCannotMove) {
    MoverScene s;
    s.mover->Go();
    s.test.Step(5);
    s.mover->Go(); // while the first leg runs
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Warning, "ScenarioMover Crate is still moving; Go ignored"));
    EXPECT_EQ(s.mover->SegmentsStarted(), 1);

    s.mover->Stop();
    const Vector3 stopped = s.crate->transform()->position();
    s.test.Step(5);
    ExpectNear(s.crate->transform()->position(), stopped);

    s.mover->Go(); // the abandoned leg is not taken up again: this is the second
    s.test.Simulate(5);
    EXPECT_FALSE(s.mover->IsMoving());
    ExpectNear(s.crate->transform()->position(), {110, 0, 0});
    s.mover->Go(); // both legs used
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "ScenarioMover Crate has no segment left; Go ignored"));

    auto* loose = Box("Loose", {0, 0, 0})->gameObject()->AddComponent<ScenarioMover>();
    loose->segments = {MoverSegment{{{5, 0, 0}}}};
    s.test.Step();
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Error, "ScenarioMover Loose has no Rigidbody: zones only see bodies that move"));
    loose->Go();
    s.test.Simulate(2);
    ExpectNear(loose->transform()->position(), {0, 0, 0});
}

// A kinematic tool swept into a standing wall touches it: destructible objects need no
// dynamic body to be hit.
TEST(ScenarioMover, AKinematicDestroyerDrivenIntoAWallDestroysIt) {
    TestWorld test;
    auto* wall = Box("Wall", {0, 1, 0}, {2, 2, 2})->gameObject()->AddComponent<gDestroyObj>();
    int destroyed = 0;
    wall->onDestroy = [&] { ++destroyed; };
    GameObject* tool = Mover("Hammer", {-5, 1, 0});
    tool->AddComponent<Destroyer>();
    auto* mover = tool->AddComponent<ScenarioMover>();
    mover->segments = {MoverSegment{{{0, 1, 0}}}};
    test.Step();
    mover->Go();
    test.Simulate(2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(wall->gameObject()->activeSelf());
}

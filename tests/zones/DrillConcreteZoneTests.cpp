/*
 * Checks the drill zone and the concrete form by moving boxes through their triggers and comparing
 * the listener calls that follow. Each scene builds its objects and runs a first frame in its
 * constructor; a test then places a mover and lets two frames pass, so one placement stands for
 * one entry or exit. The recorders keep calls in arrival order, so sequence can be checked as well
 * as count. Drill events are expected on crossings, while the form is expected to report every
 * frame it is active, so its tests also depend on simulated time.
 */
#include "ZoneTestSupport.h"
#include "platform/core/Log.h"
#include "zones/ChargeCrane.h"
#include "zones/ConcreteFillZone.h"
#include "zones/ConcreteSpawner.h"
#include "zones/Drill.h"
#include "zones/DrillZone.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Construction;
using namespace zone_tests;
using testing_support::TestWorld;

namespace {

struct DrillRecorder : IDrillListener {
    std::vector<std::string> calls;
    void OnEnterDrillZone() override { calls.push_back("enter"); }
    void OnDrilled() override { calls.push_back("drilled"); }
};

const Vector3 kAbove{0, 10, 0};
const Vector3 kInZone{0, 0, 0};
// The unit drill box spans y from -4.5 to -3.5 here, wholly below the zone's floor at -1, so
// moving here from kInZone is also an exit from the zone.
const Vector3 kAtDepth{0, -4, 0};

/// A zone (y from -1 to 1) with, optionally, its depth trigger 4 m below and a hole.
struct DrillScene {
    TestWorld test;
    DrillZone* zone =
        Box("DrillZone", {0, 0, 0}, {4, 2, 4}, true)->gameObject()->AddComponent<DrillZone>();
    DrillMaxLevel* depth = nullptr;
    GameObject* hole = GameObject::Create("Hole");
    GameObject* drill = Mover("Drill", kAbove);
    DrillRecorder listener;

    explicit DrillScene(bool withDepth = true) {
        drill->AddComponent<Drill>();
        hole->SetActive(false);
        if (withDepth) {
            depth = Box("Depth", kAtDepth, {4, 1, 4}, true, zone->transform())
                        ->gameObject()
                        ->AddComponent<DrillMaxLevel>();
            depth->hole = hole;
        }
        // Registered twice: the tests expect a single "enter" per entry, so a repeated
        // registration must not double the calls.
        zone->AddReceiveListener(&listener);
        zone->AddReceiveListener(&listener);
        test.Step();
    }
};

} // namespace

TEST(DrillZone, ReportsEveryEntryAndTheDepthOnceUntilADrillLeavesIt) {
    DrillScene s;
    // Nothing in the scene assigns drillMax; the zone must have found the trigger parented under
    // it by the end of the first frame.
    ASSERT_EQ(s.zone->drillMax.get(), s.depth);
    MoveTo(s.test, s.drill, kInZone);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Enter to drill zone"));
    MoveTo(s.test, s.drill, kAtDepth);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Drilled!"));
    EXPECT_TRUE(s.hole->activeSelf());
    EXPECT_EQ(s.depth->enterObject.get(), s.drill);

    // A second drill reaching the depth while the first is counted: nothing.
    GameObject* second = Mover("Drill2", kAbove);
    second->AddComponent<Drill>();
    // Placement is a jump, not a sweep: going from y 10 to y -4 skips the zone's box, so no second
    // "enter" is recorded. The 0.5 offset in x still leaves both drills inside the depth trigger.
    MoveTo(s.test, second, {0.5f, -4, 0});
    EXPECT_EQ(s.listener.calls, (std::vector<std::string>{"enter", "drilled"}));

    // Any drill leaving releases the count; the next drill at depth is reported again.
    MoveTo(s.test, second, kAbove);
    EXPECT_FALSE(s.depth->enterObject);
    MoveTo(s.test, second, {0.5f, -4, 0});
    EXPECT_EQ(s.listener.calls, (std::vector<std::string>{"enter", "drilled", "drilled"}));
    EXPECT_EQ(s.depth->enterObject.get(), second);

    // The first drill back up through the zone: one more entry.
    MoveTo(s.test, s.drill, kInZone);
    EXPECT_EQ(s.listener.calls.back(), "enter");
}

// The drill goes in, down and in again: the move to y -4 leaves the zone without an event, and
// coming back counts as a fresh entry.
TEST(DrillZone, WithoutADepthTriggerOnlyEntriesAreReported) {
    DrillScene s(false);
    EXPECT_FALSE(s.zone->drillMax);
    MoveTo(s.test, s.drill, kInZone);
    MoveTo(s.test, s.drill, kAtDepth);
    MoveTo(s.test, s.drill, kInZone);
    EXPECT_EQ(s.listener.calls, (std::vector<std::string>{"enter", "enter"}));
}

// The rock has no Drill component, so it crosses both triggers unreported and leaves the hole
// inactive. The same scene is then reused with its listener removed, which shows that opening the
// hole does not depend on anyone listening.
TEST(DrillZone, OtherObjectsAndRemovedListenersAreNotTold) {
    DrillScene s;
    GameObject* rock = Mover("Rock", kAbove);
    MoveTo(s.test, rock, kInZone);
    MoveTo(s.test, rock, kAtDepth);
    EXPECT_TRUE(s.listener.calls.empty());
    EXPECT_FALSE(s.hole->activeSelf());
    s.zone->RemoveReceiveListener(&s.listener);
    MoveTo(s.test, s.drill, kInZone);
    MoveTo(s.test, s.drill, kAtDepth);
    EXPECT_TRUE(s.listener.calls.empty());
    EXPECT_TRUE(s.hole->activeSelf()) << "the depth is still reached";
}

namespace {

// Adds one entry to levels for each "filling" in calls, so the n-th "filling" has its value at
// levels[n], counting from 0.
struct FillRecorder : IConcreteFilling {
    std::vector<std::string> calls;
    std::vector<float> levels;
    // Runs inside the notification, letting a test change the zone's listener list while the zone
    // is still notifying.
    std::function<void()> onFilled;
    void OnConcreteFilling(float value) override {
        calls.push_back("filling");
        levels.push_back(value);
    }
    void OnConcreteFilled() override {
        calls.push_back("filled");
        if (onFilled) onFilled();
    }
};

const Vector3 kAway{20, 0, 0};

/// A form (4 m box) whose surface rises from y = -1 to y = 1; an outlet on a concrete
/// machine with its steam effect and its zone tracker.
struct FillScene {
    TestWorld test;
    ConcreteFillZone* zone =
        Box("Form", {0, 0, 0}, {4, 4, 4}, true)->gameObject()->AddComponent<ConcreteFillZone>();
    GameObject* surface = GameObject::Create("Surface", zone->transform());
    GameObject* top = GameObject::Create("Top", zone->transform());
    GameObject* outlet = Mover("Outlet", kAway);
    GameObject* steam = GameObject::Create("Steam", outlet->transform());
    ConcreteSpawner* spawner = outlet->AddComponent<ConcreteSpawner>();
    FillRecorder listener;

    explicit FillScene(bool withListener = true) {
        // Pins the default rate before replacing it: at 0.1 per second a fill would take ten
        // seconds.
        EXPECT_FLOAT_EQ(zone->fillSpeedOneBySec, 0.1f);
        zone->fillSpeedOneBySec = 0.5f; // two seconds to fill
        surface->transform()->SetPosition({0, -1, 0});
        surface->SetActive(false);
        top->transform()->SetPosition({0, 1, 0});
        zone->concreteSurface = surface;
        zone->concreteSurfaceMaxPos = top->transform();
        outlet->GetComponent<BoxCollider>()->isTrigger = true;
        outlet->AddComponent<ChargeCrane>()->steamParticles = steam;
        steam->SetActive(false);
        if (withListener) zone->AddListener(&listener);
        test.Step();
    }
};

} // namespace

TEST(ConcreteFillZone, FillsOnceAnOutletEnteredAndSwitchesOffWhenAnOutletIsBackInItFull) {
    FillScene s;
    EXPECT_EQ(s.listener.calls, (std::vector<std::string>{"filling"})) << "the first frame";
    EXPECT_FALSE(s.surface->activeSelf());

    MoveTo(s.test, s.outlet, {0, 0, 0});
    EXPECT_TRUE(s.zone->IsFilling);
    EXPECT_TRUE(s.steam->activeSelf());
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Found concrete zone!"));
    EXPECT_TRUE(s.surface->activeSelf());
    EXPECT_EQ(s.spawner->nearZone.get(), s.zone);

    // Leaving does not stop it.
    MoveTo(s.test, s.outlet, kAway);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Lost concrete zone!"));
    EXPECT_FALSE(s.spawner->nearZone);
    float before = s.zone->level;
    s.test.Step(10);
    // A frame is 0.02 s, so ten frames at 0.5 per second add 10 * 0.02 * 0.5 = 0.1 to the level.
    EXPECT_NEAR(s.zone->level - before, 10 * 0.02f * 0.5f, 1e-4f);
    EXPECT_NEAR(s.surface->transform()->position().y, -1 + 2 * s.zone->level, 1e-4f);

    // Full: completion every frame, before the level, and nothing past the top.
    s.test.Simulate(2.5f);
    EXPECT_FLOAT_EQ(s.zone->level, 1.0f);
    EXPECT_TRUE(s.zone->isFull);
    EXPECT_TRUE(s.zone->IsFilling);
    EXPECT_FLOAT_EQ(s.surface->transform()->position().y, 1.0f);
    for (float level : s.listener.levels)
        EXPECT_LE(level, 1.0f);
    auto firstFilled = std::find(s.listener.calls.begin(), s.listener.calls.end(), "filled");
    ASSERT_NE(firstFilled, s.listener.calls.end());
    const size_t index = static_cast<size_t>(firstFilled - s.listener.calls.begin());
    ASSERT_LT(index + 1, s.listener.calls.size());
    EXPECT_EQ(s.listener.calls[index + 1], "filling");
    // The number of "filling" calls before the first "filled" is also the index of the level
    // reported right after it: with 3 earlier calls, levels[3] belongs to the fourth. That value
    // must already be the full 1.0.
    const auto fillingsBefore = std::count(s.listener.calls.begin(), firstFilled, "filling");
    EXPECT_FLOAT_EQ(s.listener.levels[static_cast<size_t>(fillingsBefore)], 1.0f);
    EXPECT_EQ(s.listener.calls.back(), "filling");
    EXPECT_TRUE(s.zone->gameObject()->activeSelf()) << "no outlet inside yet";

    // An outlet in the full zone switches it off.
    MoveTo(s.test, s.outlet, {0, 0, 0});
    EXPECT_FALSE(s.zone->gameObject()->activeSelf());
    EXPECT_FALSE(s.zone->IsFilling);
    EXPECT_FALSE(s.steam->activeSelf());
    const size_t calls = s.listener.calls.size();
    s.test.Step(5);
    EXPECT_EQ(s.listener.calls.size(), calls) << "switched off: no more frames";
}

// The outlet stays inside throughout, and three seconds exceed the two needed, so the level stops
// at 1. With nobody to notify, isFull stays false, and the zone does not switch itself off even
// with an outlet inside.
TEST(ConcreteFillZone, WithoutListenersItNeverCountsAsFullAndKeepsFilling) {
    FillScene s(false);
    MoveTo(s.test, s.outlet, {0, 0, 0});
    s.test.Simulate(3);
    EXPECT_FLOAT_EQ(s.zone->level, 1.0f);
    EXPECT_FALSE(s.zone->isFull);
    EXPECT_TRUE(s.zone->IsFilling);
    EXPECT_TRUE(s.zone->gameObject()->activeSelf());
}

TEST(ConcreteFillZone, AListenerLeavingWhenFilledIsToldNoMoreOthersStillAre) {
    FillScene s;
    FillRecorder second;
    s.zone->AddListener(&second);
    s.zone->AddListener(&s.listener); // no duplicate
    s.listener.onFilled = [&] { s.zone->RemoveListener(&s.listener); };
    // Started directly, with no outlet inside, so the zone stays active once full and repeats
    // "filled" each frame. The fill takes two of the 2.5 seconds, leaving about 25 frames in which
    // a listener still registered hears it again.
    s.zone->StartFilling();
    s.test.Simulate(2.5f);
    EXPECT_EQ(std::count(s.listener.calls.begin(), s.listener.calls.end(), "filled"), 1);
    EXPECT_GT(std::count(second.calls.begin(), second.calls.end(), "filled"), 1);
    EXPECT_EQ(s.zone->listeners, (std::vector<IConcreteFilling*>{&second}));
}

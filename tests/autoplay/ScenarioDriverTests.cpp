// The scenario driver takes a vehicle to the reach zone a task waits for, along the task's
// route when there is one, and stops inside it.
#include "autoplay/ScenarioDriver.h"
#include "materials/Content.h"
#include "materials/ContentLoseChecker.h"
#include "materials/IContentLose.h"
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "navigation/NavPoint.h"
#include "navigation/NavigationController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"
#include "vehicles/physics/VehiclePhysics.h"
#include "zones/ReachZone.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::FlatGround;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

namespace {

float HeadingChange(float from, float to) {
    return std::fabs(std::fmod(to - from + 540.0f, 360.0f) - 180.0f);
}

} // namespace

// A zone 30 m away at a right angle to the vehicle's heading (straight, or at the end of a
// route whose first point lies ahead): the vehicle turns a quarter turn on the way, drives
// into the zone, which reports it once, and comes to rest near the zone's centre.
TEST(ExtrasScenarioDriver, ReachesAZoneThirtyMetresAwayAroundAQuarterTurn) {
    struct Case {
        const char* type;
        bool route;
    };
    for (const Case& c : {Case{"Truck", false}, Case{"Truck", true}, Case{"Excavator", false},
                          Case{"Excavator", true}}) {
        SCOPED_TRACE(std::string(c.type) + (c.route ? " along a route" : " straight"));
        TestWorld test;
        UseShippedContent();
        platform::AxisRegistry::Virtual().Clear();
        FlatGround();
        GameObject* vehicle = platform::Instantiate(
            *platform::Resources::LoadTemplate("templates/cars/" + std::string(c.type) + ".json"));
        ASSERT_NE(vehicle, nullptr);
        // The route's point lies 20 m ahead; the zone lies 30 m to the right of it (or of the
        // vehicle when there is no route).
        Vector3 zoneAt = c.route ? Vector3(30, 1, 20) : Vector3(30, 1, 0);
        auto* zoneObject = GameObject::Create("ReachZone");
        zoneObject->transform()->SetPosition(zoneAt);
        auto* box = zoneObject->AddComponent<platform::BoxCollider>();
        box->size = {8, 4, 8};
        box->isTrigger = true;
        auto* zone = zoneObject->AddComponent<ReachZone>();
        int reached = 0;
        // Like a reach task, the zone lets go as soon as it has reported the vehicle.
        zone->SetReachAction([&] {
            ++reached;
            zone->ClearReachAction();
        });
        if (c.route) {
            auto* navigation = test.Make<NavigationController>("NavigationController");
            auto* point = test.Make<NavPoint>("Point");
            point->transform()->SetPosition({0, 0, 20});
            test.Step();
            navigation->currentPath = std::vector<platform::Ref<NavPoint>>{point};
        }
        test.Simulate(2);

        auto* driver = vehicle->GetComponent<ScenarioDriver>();
        ASSERT_NE(driver, nullptr);
        float startYaw = vehicle->transform()->eulerAngles().y;
        ASSERT_TRUE(driver->GetType().CallMethod(*driver, "DriveToCurrentTarget"));
        EXPECT_TRUE(driver->IsDriving());
        float furthestNorth = 0;
        for (int i = 0; i < 3000 && driver->IsDriving(); ++i) {
            test.Step();
            furthestNorth = std::max(furthestNorth, vehicle->transform()->position().z);
        }
        EXPECT_FALSE(driver->IsDriving());
        EXPECT_TRUE(driver->HasArrived());
        EXPECT_EQ(reached, 1);
        EXPECT_EQ(zone->reachedObject.get(), vehicle);
        if (c.route) {
            EXPECT_GT(furthestNorth, 14) << "drove past the route's point first";
        }
        test.Simulate(2);
        Vector3 at = vehicle->transform()->position();
        // Well inside: near the centre, not at the edge where the zone first reported it.
        EXPECT_LT(std::hypot(at.x - zoneAt.x, at.z - zoneAt.z), 2.5f);
        EXPECT_LT(vehicle->GetComponent<VehiclePhysics>()->speed, 1.5f) << "stopped inside";
        EXPECT_GT(HeadingChange(startYaw, vehicle->transform()->eulerAngles().y), 60);
        EXPECT_TRUE(TestWorld::Errors().empty());
        platform::AxisRegistry::Virtual().Clear();
    }
}

// Inside a site the road point nearest to both the vehicle and its zone may lie behind it: the
// straight drive leaves the route aside and goes for the zone ahead.
TEST(ExtrasScenarioDriver, TheStraightDriveIgnoresARoutePointBehindTheVehicle) {
    for (const char* type : {"Truck", "Excavator"}) {
        SCOPED_TRACE(type);
        TestWorld test;
        UseShippedContent();
        platform::AxisRegistry::Virtual().Clear();
        FlatGround();
        GameObject* vehicle = platform::Instantiate(
            *platform::Resources::LoadTemplate("templates/cars/" + std::string(type) + ".json"));
        ASSERT_NE(vehicle, nullptr);
        auto* zoneObject = GameObject::Create("ReachZone");
        zoneObject->transform()->SetPosition({0, 1, 16});
        auto* box = zoneObject->AddComponent<platform::BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        auto* zone = zoneObject->AddComponent<ReachZone>();
        int reached = 0;
        zone->SetReachAction([&] { ++reached; });
        auto* navigation = test.Make<NavigationController>("NavigationController");
        auto* point = test.Make<NavPoint>("Point");
        point->transform()->SetPosition({0, 0, -25});
        test.Step();
        navigation->currentPath = std::vector<platform::Ref<NavPoint>>{point};
        test.Simulate(2);

        auto* driver = vehicle->GetComponent<ScenarioDriver>();
        ASSERT_TRUE(driver->GetType().CallMethod(*driver, "DriveStraightToCurrentTarget"));
        float furthestSouth = vehicle->transform()->position().z;
        for (int i = 0; i < 2000 && driver->IsDriving(); ++i) {
            test.Step();
            furthestSouth = std::min(furthestSouth, vehicle->transform()->position().z);
        }
        EXPECT_TRUE(driver->HasArrived());
        EXPECT_EQ(reached, 1);
        EXPECT_GT(furthestSouth, -1.0f) << "turned back towards the route's point";
        EXPECT_TRUE(TestWorld::Errors().empty());
        platform::AxisRegistry::Virtual().Clear();
    }
}

// Without a destination the driver says so and leaves the vehicle alone.
TEST(ExtrasScenarioDriver, WithoutADestinationItStaysIdle) {
    TestWorld test;
    UseShippedContent();
    FlatGround();
    GameObject* vehicle =
        platform::Instantiate(*platform::Resources::LoadTemplate("templates/cars/Truck.json"));
    test.Step();
    auto* driver = vehicle->GetComponent<ScenarioDriver>();
    auto* physics = vehicle->GetComponent<VehiclePhysics>();
    driver->DriveToCurrentTarget();
    EXPECT_FALSE(driver->IsDriving());
    EXPECT_FALSE(physics->externalController);
    EXPECT_TRUE(TestWorld::Logged(platform::LogLevel::Warning,
                                  vehicle->name + ": ScenarioDriver has nowhere to drive to"));
}

// Asked for an unloading zone, the truck passes over its own dump body's loading zone (always
// the nearest) and drives into the dump zone.
TEST(ExtrasScenarioDriver, DrivesIntoTheNearestUnloadingZoneThatIsNotItsOwn) {
    TestWorld test;
    UseShippedContent();
    FlatGround();
    GameObject* truck =
        platform::Instantiate(*platform::Resources::LoadTemplate("templates/cars/Truck.json"));
    auto* zoneObject = GameObject::Create("DumpZone");
    zoneObject->transform()->SetPosition({20, 0, 25});
    auto* box = zoneObject->AddComponent<platform::BoxCollider>();
    box->center = {0, 3, 0};
    box->size = {16, 6, 16};
    box->isTrigger = true;
    zoneObject->AddComponent<UnloadingContentZone>();
    test.Simulate(2);
    auto* driver = truck->GetComponent<ScenarioDriver>();
    driver->DriveToUnloadingZone();
    ASSERT_TRUE(driver->IsDriving());
    for (int i = 0; i < 3000 && driver->IsDriving(); ++i)
        test.Step();
    EXPECT_TRUE(driver->HasArrived());
    Vector3 at = truck->transform()->position();
    EXPECT_LT(std::hypot(at.x - 20, at.z - 25), 2.5f);
}

namespace {

struct LossCounter : IContentLose {
    int losses = 0;
    void OnContentLose() override { ++losses; }
};

/// The shipped flatbed on flat ground with two loose beams, loaded as a mission loads them
/// (the load rides free, outside the truck's hierarchy); the counter hears every loss.
GameObject* LoadedFlatbed(LossCounter& counter) {
    platform::AxisRegistry::Virtual().Clear();
    FlatGround();
    GameObject* truck =
        platform::Instantiate(*platform::Resources::LoadTemplate("templates/cars/Kamaz.json"),
                              Vector3(0, 0.05f, 0), platform::Quaternion::identity());
    VisualContentStorage* storage = truck->GetComponent<Car>()->ContentStorage();
    storage->Init(ContentType::BridgeBeam, 2);
    storage->CurrentContent()->transform()->SetParent(nullptr, true);
    truck->GetComponentInChildren<ContentLoseChecker>()->AddListener(&counter);
    return truck;
}

/// An 8 m reach zone at a point: the target the driver heads for.
void ReachZoneAt(Vector3 at) {
    auto* zoneObject = GameObject::Create("ReachZone");
    zoneObject->transform()->SetPosition(at);
    auto* box = zoneObject->AddComponent<platform::BoxCollider>();
    box->size = {8, 4, 8};
    box->isTrigger = true;
    zoneObject->AddComponent<ReachZone>()->SetReachAction([] {});
}

} // namespace

// A flatbed with two loose beams driven 70 m to a stop: the driver notices the load, eases
// off early and stops on a light pedal, and no beam leaves its place. Told to stop as hard as
// it stopped before it knew of loose cargo, the same run throws a beam off.
TEST(ExtrasScenarioDriver, WithLooseCargoItStopsGentlyAndKeepsTheLoad) {
    struct Case {
        const char* what;
        float brake, deceleration, throttle;
        bool lost;
    };
    for (Case c : {Case{"careful", -1, -1, -1, false}, Case{"full pedal", 1, 20, 1, true}}) {
        SCOPED_TRACE(c.what);
        TestWorld test;
        UseShippedContent();
        LossCounter counter;
        GameObject* truck = LoadedFlatbed(counter);
        ReachZoneAt({0, 1, 70});
        test.Simulate(2);
        ASSERT_EQ(counter.losses, 0) << "the load settles on the bed";

        auto* driver = truck->GetComponent<ScenarioDriver>();
        auto* physics = truck->GetComponent<VehiclePhysics>();
        if (c.brake >= 0) {
            driver->gentleBrake = c.brake;
            driver->gentleDeceleration = c.deceleration;
            driver->gentleThrottle = c.throttle;
            driver->cruiseSpeed = 45;
        }
        driver->DriveToCurrentTarget();
        ASSERT_TRUE(driver->IsDriving());
        EXPECT_TRUE(driver->IsGentle());
        float topSpeed = 0, hardestBrake = 0;
        for (int i = 0; i < 4000 && driver->IsDriving(); ++i) {
            test.Step();
            topSpeed = std::max(topSpeed, physics->speed);
            hardestBrake = std::max(hardestBrake, physics->brakeInput);
        }
        EXPECT_TRUE(driver->HasArrived());
        test.Simulate(2);
        if (c.lost) {
            EXPECT_GE(counter.losses, 1);
        } else {
            EXPECT_EQ(counter.losses, 0);
            EXPECT_GT(topSpeed, 18) << "it still drives at a working pace";
            EXPECT_LE(hardestBrake, driver->gentleBrake + 1e-4f);
            Vector3 at = truck->transform()->position();
            EXPECT_LT(std::hypot(at.x, at.z - 70), 3.0f) << "stopped inside the zone";
        }
        platform::AxisRegistry::Virtual().Clear();
    }
}

// With loose cargo the driver slows for a right-angle bend of the route ahead of time: it
// takes the bend at about the approach speed and the beams stay on the bed.
TEST(ExtrasScenarioDriver, WithLooseCargoItSlowsForASharpBendAhead) {
    TestWorld test;
    UseShippedContent();
    LossCounter counter;
    GameObject* truck = LoadedFlatbed(counter);
    auto* navigation = test.Make<NavigationController>("NavigationController");
    auto* bend = test.Make<NavPoint>("Bend");
    bend->transform()->SetPosition({0, 0, 60});
    ReachZoneAt({40, 1, 60});
    test.Step();
    navigation->currentPath = std::vector<platform::Ref<NavPoint>>{bend};
    test.Simulate(2);

    auto* driver = truck->GetComponent<ScenarioDriver>();
    auto* physics = truck->GetComponent<VehiclePhysics>();
    driver->DriveToCurrentTarget();
    ASSERT_TRUE(driver->IsGentle());
    float topSpeed = 0, atTheBend = 0;
    for (int i = 0; i < 5000 && driver->IsDriving(); ++i) {
        test.Step();
        topSpeed = std::max(topSpeed, physics->speed);
        Vector3 at = truck->transform()->position();
        if (std::hypot(at.x, at.z - 60) < driver->pointPassDistance)
            atTheBend = std::max(atTheBend, physics->speed);
    }
    EXPECT_TRUE(driver->HasArrived());
    EXPECT_GT(topSpeed, driver->approachSpeed + 8) << "it speeds up on the straight";
    EXPECT_GT(atTheBend, 0) << "it passed the bend";
    EXPECT_LE(atTheBend, driver->approachSpeed + 4) << "it took the bend slowly";
    test.Simulate(2);
    EXPECT_EQ(counter.losses, 0);
    platform::AxisRegistry::Virtual().Clear();
}

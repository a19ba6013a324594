// The shipped vehicle templates: every one builds, the excavator and the truck stand, drive
// and turn on flat ground, the excavator's equipment follows its sticks through a whole
// digging cycle, and the truck tips its load into an unloading zone.
#include "gui/GUIController.h"
#include "machines/excavator/ExcavatorController.h"
#include "machines/hauler/TrackControl.h"
#include "materials/Content.h"
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/ExcavatorScoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "profile/CarsConfig.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"
#include "vehicles/physics/VehicleCamera.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::FlatGround;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

namespace {

GameObject* Spawn(const std::string& type, const Vector3& at = {}) {
    platform::Template* source =
        platform::Resources::LoadTemplate("templates/cars/" + type + ".json");
    if (!source) return nullptr;
    return platform::Instantiate(*source, at, platform::Quaternion::identity());
}

float Yaw(const GameObject* vehicle) { return vehicle->transform()->eulerAngles().y; }

/// Smallest difference of two headings, in degrees.
float HeadingChange(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

class ZoneCounter : public IContentReceiveListener {
public:
    void OnContentReceive(ContentType type) override { received.push_back(type); }
    std::vector<ContentType> received;
};

} // namespace

TEST(ExtrasVehicleTemplates, EveryConfiguredVehicleAndPanelBuilds) {
    TestWorld test;
    UseShippedContent();
    std::string error;
    auto* cars = platform::Resources::Load<CarsConfig>("config/cars.json", &error);
    ASSERT_NE(cars, nullptr) << error;
    EXPECT_EQ(cars->cars.size(), 22u);
    for (const CarConfig& config : cars->cars) {
        SCOPED_TRACE(CarTypeName(config.carType));
        ASSERT_NE(config.carTemplate.get(), nullptr);
        ASSERT_NE(config.carGuiTemplate.get(), nullptr);
        GameObject* vehicle = platform::Instantiate(*config.carTemplate);
        ASSERT_NE(vehicle, nullptr) << (TestWorld::Errors().empty() ? "" : TestWorld::Errors()[0]);
        Car* car = vehicle->GetComponent<Car>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->Type(), config.carType);
        EXPECT_NE(car->FloorTransform(), nullptr);
        EXPECT_TRUE(vehicle->CompareTag("Player"));
        // The reach zones count a vehicle by a collider on the object that carries its Car.
        EXPECT_NE(vehicle->GetComponent<platform::BoxCollider>(), nullptr);
        auto* physics = vehicle->GetComponent<VehiclePhysics>();
        if (config.carType == CarType::CraneTower) {
            // The tower crane stands on its ballast: nothing drives it and nothing moves it.
            EXPECT_EQ(physics, nullptr);
            auto* body = vehicle->GetComponent<platform::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic);
            platform::Destroy(vehicle);
            test.Step();
            continue;
        }
        ASSERT_NE(physics, nullptr);
        EXPECT_TRUE(physics->frontLeftWheel && physics->frontRightWheel && physics->rearLeftWheel &&
                    physics->rearRightWheel);
        GameObject* panel = platform::Instantiate(*config.carGuiTemplate);
        ASSERT_NE(panel, nullptr);
        test.Step();
        platform::Destroy(vehicle);
        platform::Destroy(panel);
        test.Step();
    }
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// Each machine on flat ground: upright on four grounded wheels after 2 s, 10 m forward under
// its drive input, then a turn; the top speeds are the ones the machines are tuned for.
TEST(ExtrasVehicleTemplates, ExcavatorAndTruckStandDriveAndTurn) {
    struct Case {
        const char* type;
        float topSpeedMin, topSpeedMax; // km/h
        float driveSeconds;             // to the top speed
    };
    for (const Case& c : {Case{"Excavator", 5, 10, 12}, Case{"Truck", 42, 53, 30}}) {
        SCOPED_TRACE(c.type);
        TestWorld test;
        UseShippedContent();
        AxisRegistry::Virtual().Clear();
        FlatGround();
        GameObject* vehicle = Spawn(c.type);
        ASSERT_NE(vehicle, nullptr);
        auto* physics = vehicle->GetComponent<VehiclePhysics>();
        auto* body = vehicle->GetComponent<platform::Rigidbody>();
        bool tracked = physics->excavator;
        if (!tracked) {
            physics->externalController = true;
            physics->handbrakeInput = 1;
        }

        test.Simulate(2);
        physics->handbrakeInput = 0;
        EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.995f);
        for (auto* wheel : {physics->frontLeftWheel.get(), physics->frontRightWheel.get(),
                            physics->rearLeftWheel.get(), physics->rearRightWheel.get()})
            EXPECT_TRUE(wheel->isGrounded()) << wheel->gameObject()->name;
        EXPECT_NEAR(vehicle->transform()->position().y, 0, 0.1f) << "rests on its floor point";
        EXPECT_LT(body->velocity().magnitude(), 0.05f) << "stands still";

        auto drive = [&](float value) {
            if (tracked)
                AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", value);
            else
                physics->throttleInput = value;
        };
        Vector3 start = vehicle->transform()->position();
        drive(1);
        float fastest = 0, travelledAt = -1;
        for (float t = 0; t < c.driveSeconds; t += 0.1f) {
            test.Simulate(0.1f);
            fastest = std::max(fastest, physics->speed);
            if (travelledAt < 0 && (vehicle->transform()->position() - start).magnitude() >= 10)
                travelledAt = t;
        }
        EXPECT_GE(travelledAt, 0) << "drives 10 m";
        EXPECT_GT(fastest, c.topSpeedMin);
        EXPECT_LT(fastest, c.topSpeedMax);
        Vector3 moved = vehicle->transform()->position() - start;
        EXPECT_LT(std::fabs(moved.x), 0.05f * moved.magnitude()) << "runs straight";
        EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.99f);

        float yaw = Yaw(vehicle);
        Vector3 at = vehicle->transform()->position();
        if (tracked) {
            // A full turn stick stops the tracks and turns the machine on the spot.
            drive(0);
            test.Simulate(2);
            at = vehicle->transform()->position();
            yaw = Yaw(vehicle);
            AxisRegistry::Virtual().SetAxis("ExcavatorMovingHorizontal", 1);
            test.Simulate(2);
            EXPECT_NEAR(HeadingChange(yaw, Yaw(vehicle)), 80, 4);
            EXPECT_LT((vehicle->transform()->position() - at).magnitude(), 0.5f);
            AxisRegistry::Virtual().SetAxis("ExcavatorMovingHorizontal", 0);
        } else {
            physics->throttleInput = 0.3f;
            physics->steerInput = 1;
            test.Simulate(4);
            EXPECT_GT(HeadingChange(yaw, Yaw(vehicle)), 45);
            EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.98f)
                << "stays on its wheels in the turn";
        }
        AxisRegistry::Virtual().Clear();
    }
}

namespace {

/// The excavator standing on flat ground, settled, in work mode (held still by its
/// controller) with every stick at rest.
struct WorkingExcavator {
    GameObject* vehicle = nullptr;
    ExcavatorController* controller = nullptr;
    ExcavatorScoop* scoop = nullptr;

    explicit WorkingExcavator(TestWorld& test) {
        AxisRegistry::Joystick().Clear();
        AxisRegistry::Virtual().Clear();
        FlatGround();
        vehicle = Spawn("Excavator");
        controller = vehicle->GetComponent<ExcavatorController>();
        scoop = vehicle->GetComponentInChildren<ExcavatorScoop>();
        test.Simulate(2);
        vehicle->GetComponent<Car>()->ChangeDriveMode(DrivingMode::WorkMode);
        test.Step();
    }
    ~WorkingExcavator() {
        AxisRegistry::Joystick().Clear();
        AxisRegistry::Virtual().Clear();
    }
    /// Holds one stick axis for a while, then lets it go.
    static void Hold(TestWorld& test, const char* axis, float value, float seconds) {
        AxisRegistry::Joystick().SetAxis(axis, value);
        test.Simulate(seconds);
        AxisRegistry::Joystick().SetAxis(axis, 0);
    }
};

float LocalZ(const platform::Transform* joint) {
    float z = joint->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

} // namespace

// Each stick axis the work panel registers moves its joint at the controller's speed, both
// ways; the tower swings about its up axis.
TEST(ExtrasVehicleTemplates, ExcavatorJointsFollowTheirSticks) {
    TestWorld test;
    UseShippedContent();
    WorkingExcavator excavator(test);
    ASSERT_NE(excavator.controller, nullptr);
    EXPECT_TRUE(excavator.vehicle->GetComponent<platform::Rigidbody>()->isKinematic);
    struct Case {
        const char* axis;
        platform::Transform* joint;
        float degreesPerSecond;
        bool swing;
    };
    ExcavatorController& c = *excavator.controller;
    for (const Case& k : {Case{"ExcavatorArm", c.holeArm.get(), c.speedOfArm, false},
                          Case{"ExcavatorSmallArm", c.smallArm.get(), c.speedOfArm, false},
                          Case{"ExcavatorScoop", c.scoop.get(), c.speedOfScoop, false},
                          Case{"ExcavatorHorizontal", c.tower.get(), c.speedOfExcavator, true}}) {
        SCOPED_TRACE(k.axis);
        ASSERT_NE(k.joint, nullptr);
        auto angle = [&] { return k.swing ? k.joint->localEulerAngles().y : LocalZ(k.joint); };
        float before = angle();
        WorkingExcavator::Hold(test, k.axis, 1, 0.5f);
        float raised = angle();
        EXPECT_NEAR(std::fabs(raised - before), k.degreesPerSecond * 0.5f, 1.5f);
        WorkingExcavator::Hold(test, k.axis, -1, 0.5f);
        EXPECT_NEAR(angle(), before, 1.5f) << "and back";
    }
}

// The digging cycle at natural stick motions: boom and arm out to the ground in front, the
// bucket opened in the material (Upped) and curled in (Filled: it takes one unit), the boom
// raised and the tower swung a quarter turn without spilling, then the bucket opened over an
// unloading zone (Initialed: the unit goes to the zone).
TEST(ExtrasVehicleTemplates, ExcavatorBucketCyclesThroughADigAndDump) {
    TestWorld test;
    UseShippedContent();
    WorkingExcavator excavator(test);
    ExcavatorScoop* scoop = excavator.scoop;
    ASSERT_NE(scoop, nullptr);
    auto* storage = scoop->GetComponent<VisualContentStorage>();
    ASSERT_NE(storage, nullptr);

    // Diggable ground in front of the machine, where the bucket meets it.
    auto* heap = GameObject::Create("DigGround");
    heap->transform()->SetPosition({0.45f, 0, 6.3f});
    heap->AddComponent<platform::BoxCollider>()->size = {3, 1.2f, 3};
    auto* ground = heap->AddComponent<Content>();
    ground->contentType = ContentType::Ground;
    ground->terrainContent = true;
    auto* zoneObject = GameObject::Create("DumpZone");
    zoneObject->transform()->SetPosition({-40, 0, 0});
    auto* zoneBox = zoneObject->AddComponent<platform::BoxCollider>();
    zoneBox->size = {3, 3, 3};
    zoneBox->isTrigger = true;
    auto* zone = zoneObject->AddComponent<UnloadingContentZone>();
    ZoneCounter counter;
    zone->AddReceiveListener(&counter);

    using E = WorkingExcavator;
    E::Hold(test, "ExcavatorArm", 1, 0.75f);      // boom to 15 degrees
    E::Hold(test, "ExcavatorSmallArm", 1, 2.25f); // arm out until it hangs straight down
    EXPECT_EQ(scoop->state, ScoopState::Initialed);
    EXPECT_EQ(scoop->nearContent.get(), ground) << "the bucket is in the ground";
    E::Hold(test, "ExcavatorScoop", 1, 2.2f); // open the bucket in the ground
    EXPECT_EQ(scoop->state, ScoopState::Upped);
    EXPECT_EQ(storage->CurrentContent(), nullptr);
    E::Hold(test, "ExcavatorScoop", -1, 2.4f); // curl it in fully
    EXPECT_EQ(scoop->state, ScoopState::Filled);
    ASSERT_NE(storage->CurrentContent(), nullptr);
    EXPECT_EQ(storage->CurrentContent()->Type(), ContentType::Ground);
    EXPECT_TRUE(storage->CurrentContent()->gameObject()->activeSelf()) << "the load shows";

    E::Hold(test, "ExcavatorArm", 1, 1.5f);        // lift
    E::Hold(test, "ExcavatorHorizontal", 1, 4.5f); // swing a quarter turn
    EXPECT_EQ(scoop->state, ScoopState::Filled) << "nothing spills on the way";
    EXPECT_NE(storage->CurrentContent(), nullptr);
    EXPECT_EQ(scoop->nearContent.get(), nullptr) << "the bucket has left the ground";

    zoneObject->transform()->SetPosition(scoop->transform()->position());
    test.Step(3);
    E::Hold(test, "ExcavatorScoop", 1, 1.2f); // open the bucket over the zone
    EXPECT_EQ(scoop->state, ScoopState::Initialed);
    EXPECT_EQ(storage->CurrentContent(), nullptr);
    EXPECT_EQ(counter.received, std::vector<ContentType>{ContentType::Ground});
    zone->RemoveReceiveListener(&counter);
}

// The tip switch raises the body at its speed, its container hands all four units to the
// zone the truck stands in once past 60 degrees, and the body comes down again; outside a
// zone the body tips but the load stays.
TEST(ExtrasVehicleTemplates, TruckTipsItsLoadIntoTheZoneItStandsIn) {
    for (bool inZone : {true, false}) {
        SCOPED_TRACE(inZone ? "in a zone" : "outside any zone");
        TestWorld test;
        UseShippedContent();
        test.Make<GUIController>("GUIController");
        FlatGround();
        GameObject* truck = Spawn("Truck");
        auto* zoneObject = GameObject::Create("DumpZone");
        zoneObject->transform()->SetPosition({inZone ? 0.0f : 60.0f, 1, 0});
        auto* zoneBox = zoneObject->AddComponent<platform::BoxCollider>();
        zoneBox->size = {14, 6, 14};
        zoneBox->isTrigger = true;
        auto* zone = zoneObject->AddComponent<UnloadingContentZone>();
        ZoneCounter counter;
        zone->AddReceiveListener(&counter);
        test.Simulate(1);

        auto* tip = truck->GetComponent<TrackControl>();
        ASSERT_NE(tip, nullptr);
        VisualContentStorage* storage = truck->GetComponent<Car>()->ContentStorage();
        ASSERT_NE(storage, nullptr);
        storage->Init(ContentType::Ground, 4);
        ASSERT_NE(storage->CurrentContent(), nullptr);

        GUIController::Instance()->RaiseGuiEvent("TruckTip", 0);
        test.Step();
        EXPECT_FALSE(tip->IsTipping()) << "the switch turning off does not tip";
        GUIController::Instance()->RaiseGuiEvent("TruckTip", 1);
        test.Simulate(2.8f);
        EXPECT_LT(tip->currentBodyAngle, 60);
        EXPECT_TRUE(counter.received.empty()) << "not yet past the container's angle";
        test.Simulate(1.0f);
        EXPECT_FLOAT_EQ(tip->currentBodyAngle, TrackControl::BODY_ANGLE_MAX);
        if (inZone) {
            EXPECT_EQ(counter.received, std::vector<ContentType>(4, ContentType::Ground));
            EXPECT_EQ(storage->CurrentContent(), nullptr);
        } else {
            EXPECT_TRUE(counter.received.empty());
            ASSERT_NE(storage->CurrentContent(), nullptr);
            EXPECT_EQ(storage->CurrentContent()->Count(), 4);
        }
        test.Simulate(5.0f);
        EXPECT_FALSE(tip->IsTipping());
        EXPECT_FLOAT_EQ(tip->currentBodyAngle, 0);
        float lowered = tip->body->localEulerAngles().x;
        EXPECT_NEAR(lowered > 180 ? lowered - 360 : lowered, 0, 0.5f);
        zone->RemoveReceiveListener(&counter);
    }
}

// On the level truck the container delivers once the body passes 60 degrees: at exactly 60
// it keeps its load, at 61 it hands it over; the body never goes past 70.
TEST(ExtrasVehicleTemplates, TruckBodyDeliversPastSixtyDegreesAndNotBefore) {
    TestWorld test;
    UseShippedContent();
    test.Make<GUIController>("GUIController");
    FlatGround();
    GameObject* truck = Spawn("Truck");
    ASSERT_NE(truck, nullptr);
    auto* zoneObject = GameObject::Create("DumpZone");
    zoneObject->transform()->SetPosition({0, 1, 0});
    auto* zoneBox = zoneObject->AddComponent<platform::BoxCollider>();
    zoneBox->size = {14, 6, 14};
    zoneBox->isTrigger = true;
    auto* zone = zoneObject->AddComponent<UnloadingContentZone>();
    ZoneCounter counter;
    zone->AddReceiveListener(&counter);
    test.Simulate(1);
    // Held exactly level, so that the container's tilt is the body's angle.
    truck->GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
    truck->transform()->SetRotation(platform::Quaternion::identity());
    test.Step();
    auto* body = truck->GetComponent<TrackControl>();
    ASSERT_NE(body, nullptr);
    VisualContentStorage* storage = truck->GetComponent<Car>()->ContentStorage();
    storage->Init(ContentType::Ground, 2);

    body->RotateMainArm(60);
    test.Step(5);
    EXPECT_TRUE(counter.received.empty()) << "at 60 degrees";
    body->RotateMainArm(1);
    test.Step(2);
    EXPECT_EQ(counter.received, std::vector<ContentType>(2, ContentType::Ground)) << "at 61";
    body->RotateMainArm(100);
    EXPECT_FLOAT_EQ(body->currentBodyAngle, TrackControl::BODY_ANGLE_MAX);
    zone->RemoveReceiveListener(&counter);
}

// The wheel loader, the roller, the haul truck and the mining shovel drive like their kind:
// top speed from full throttle on the flat, stopping distance from there, and the circle a
// full lock drives (tracked machines turn on the spot, so only their speed is checked).
TEST(ExtrasVehicleTemplates, HeavyMachinesReachTheirSpeedStopAndTurnLikeTheirKind) {
    struct Case {
        const char* type;
        float minKmh, maxKmh, maxStop, maxRadius;
    } cases[] = {{"LoaderL550", 25, 40, 25, 10},
                 {"Roller", 7, 13, 6, 9},
                 {"Belaz", 35, 60, 60, 16},
                 {"ExcavatorQuarry", 1.5f, 4, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TestWorld test;
        UseShippedContent();
        AxisRegistry::Virtual().Clear();
        FlatGround();
        GameObject* vehicle = Spawn(c.type);
        ASSERT_NE(vehicle, nullptr);
        auto* physics = vehicle->GetComponent<VehiclePhysics>();
        auto* body = vehicle->GetComponent<platform::Rigidbody>();
        physics->externalController = true;
        test.Simulate(2);
        auto drive = [&](float value) {
            if (physics->excavator)
                AxisRegistry::Virtual().SetAxis(physics->excavatorVerticalAxis, value);
            else
                physics->throttleInput = value;
        };
        drive(1);
        test.Simulate(20);
        ASSERT_LT(vehicle->transform()->position().magnitude(), 450) << "still on the ground";
        float kmh = body->velocity().magnitude() * 3.6f;
        EXPECT_GT(kmh, c.minKmh);
        EXPECT_LT(kmh, c.maxKmh);
        drive(0);
        Vector3 from = vehicle->transform()->position();
        // Held until the machine stands: held longer, the pedal would back it up.
        physics->brakeInput = 1;
        float braked = 0;
        for (; braked < 15 && body->velocity().magnitude() > 0.1f; braked += 0.02f)
            test.Step();
        float stop = (vehicle->transform()->position() - from).magnitude();
        EXPECT_LT(stop, c.maxStop);
        EXPECT_LT(braked, 15) << "stands again";
        EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.98f);
        physics->brakeInput = 0;
        float radius = 0;
        if (c.maxRadius > 0) {
            physics->throttleInput = 0.2f;
            physics->steerInput = 1;
            test.Simulate(6);
            float yawRate = std::fabs(body->angularVelocity().y);
            radius = yawRate > 0 ? body->velocity().magnitude() / yawRate : 1e9f;
            EXPECT_LT(radius, c.maxRadius);
            EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.95f);
        }
        std::printf("%s: %.1f km/h, stops in %.1f m (%.1f s), turns on a %.1f m radius\n", c.type,
                    kmh, stop, braked, radius);
        AxisRegistry::Virtual().Clear();
    }
}

// Every machine of the configuration, stand-ins included, settles upright on its four wheels
// and drives off under throttle (tracked machines under their drive axis).
TEST(ExtrasVehicleTemplates, EveryConfiguredVehicleStandsAndDrives) {
    TestWorld setup;
    UseShippedContent();
    auto* cars = platform::Resources::Load<CarsConfig>("config/cars.json");
    ASSERT_NE(cars, nullptr);
    std::vector<CarType> types;
    for (const CarConfig& config : cars->cars)
        if (config.carType != CarType::CraneTower) // stands on its base, never drives
            types.push_back(config.carType);
    for (CarType type : types) {
        SCOPED_TRACE(CarTypeName(type));
        TestWorld test;
        UseShippedContent();
        AxisRegistry::Virtual().Clear();
        FlatGround();
        GameObject* vehicle = Spawn(CarTypeName(type));
        ASSERT_NE(vehicle, nullptr);
        auto* physics = vehicle->GetComponent<VehiclePhysics>();
        physics->externalController = true;
        test.Simulate(2);
        EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.99f);
        EXPECT_TRUE(physics->frontLeftWheel->isGrounded() && physics->rearRightWheel->isGrounded());
        Vector3 start = vehicle->transform()->position();
        if (physics->excavator)
            AxisRegistry::Virtual().SetAxis(physics->excavatorVerticalAxis, 1);
        else
            physics->throttleInput = 1;
        test.Simulate(4);
        float forward =
            Vector3::Dot(vehicle->transform()->position() - start, vehicle->transform()->forward());
        EXPECT_GT(forward, 3);
        EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.98f);
        AxisRegistry::Virtual().Clear();
    }
}

// The chase view is tuned for the depot's excavator and truck; a haul truck, a mining shovel
// or a tower crane seen from the same 12 m would fill the screen with one panel.
TEST(ExtrasVehicleTemplates, TheViewsStandBackFromMachinesLargerThanTheDepotsOwn) {
    TestWorld test;
    UseShippedContent();
    const struct {
        const char* type;
        bool larger;
    } cases[] = {{"Excavator", false},
                 {"Truck", false},
                 {"Belaz", true},
                 {"ExcavatorQuarry", true},
                 {"CraneTower", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* vehicle = Spawn(c.type);
        ASSERT_NE(vehicle, nullptr);
        float scale = VehicleCamera::SizeScale(vehicle->transform());
        if (c.larger)
            EXPECT_GT(scale, 1.2f);
        else
            EXPECT_FLOAT_EQ(scale, 1.0f);
        platform::Destroy(vehicle);
        test.Step();
    }
    EXPECT_FLOAT_EQ(VehicleCamera::SizeScale(nullptr), 1.0f);
}

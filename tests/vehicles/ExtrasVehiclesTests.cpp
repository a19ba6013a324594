// The shipped vehicle templates: every one builds, the excavator and the truck stand, drive
// and turn on flat ground, the excavator's equipment follows its sticks through a whole
// digging cycle, and the truck tips its load into an unloading zone.
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/ExcavatorScoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "profile/CarsConfig.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "vehicles/Car.h"
#include "vehicles/extras/DumpBodyTip.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

void UseShippedContent() {
    auto content =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    platform::Resources::SetContentRoot(content.string());
    platform::Resources::ClearCache();
}

/// A flat ground 1 km across whose top is at y = 0. A triangle surface, like the terrain's:
/// wheel rays against one huge box shape come back centimetres off, which makes stiff
/// suspensions chatter.
GameObject* FlatGround() {
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetLocalScale({100, 1, 100});
    ground->AddComponent<platform::MeshCollider>()->SetSharedMesh(
        platform::PrimitiveMesh::Get("plane"));
    return ground;
}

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

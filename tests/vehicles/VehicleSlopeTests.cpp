// The shipped excavator and dump truck on slopes, on a tilted plane and on the map's own
// terrain: how far each goes in 10 s with its sticks at rest, on the handbrake, at full drive
// and at full reverse; and every other vehicle on the slopes it is built for. A tracked machine
// stands on its tracks and climbs steep ground; a truck holds on its handbrake and climbs loaded;
// going down, the speed limit holds the machine instead of letting it run away.
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "profile/CarsConfig.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehicleOnScreenControl.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kSeconds = 10;
constexpr float kSettleSeconds = 1;
constexpr float kDumpTruckPayload = 10.0f / 12.0f; // 10 t of spoil on the 12 t truck

enum class Stick { Rest, Handbrake, Forward, Back };
/// Hold: moves less than 10 cm in any direction. Climb: goes up the slope at least `metres`.
/// Descend: goes down at least `metres`. Every run stays within its machine's maximum speed.
enum class Expect { Hold, Climb, Descend };

struct Case {
    std::string type;  ///< the vehicle template
    float payload = 0; ///< cargo, as a share of the vehicle's own mass
    Stick stick;
    Expect expect;
    float metres = 0;
    bool across = false; ///< parked across the slope instead of facing up it
};

const char* Name(Stick s) {
    return s == Stick::Rest        ? "rest"
           : s == Stick::Handbrake ? "handbrake"
           : s == Stick::Forward   ? "full forward"
                                   : "full back";
}

/// What each machine is expected to do on a slope of that many degrees, facing uphill, and
/// for the holds also standing across the slope.
std::vector<Case> CasesFor(float slope) {
    std::vector<Case> cases;
    auto add = [&](const char* type, float payload, Stick s, Expect e, float metres = 0) {
        cases.push_back({type, payload, s, e, metres});
        if (e == Expect::Hold) cases.push_back({type, payload, s, e, metres, true});
    };
    add("Excavator", 0, Stick::Rest, Expect::Hold);
    if (slope <= 25) {
        add("Excavator", 0, Stick::Forward, Expect::Climb, 10);
        add("Excavator", 0, Stick::Back, Expect::Descend, 10);
    }
    if (slope <= 20) {
        add("Truck", 0, Stick::Handbrake, Expect::Hold);
        add("Truck", kDumpTruckPayload, Stick::Handbrake, Expect::Hold);
    }
    if (slope <= 15) {
        add("Truck", 0, Stick::Forward, Expect::Climb, 20);
        add("Truck", kDumpTruckPayload, Stick::Forward, Expect::Climb, 20);
    }
    if (slope <= 8) add("Truck", 0, Stick::Back, Expect::Descend, 10);
    return cases;
}

struct Outcome {
    float uphill = 0;    ///< metres along the slope, up positive
    float moved = 0;     ///< metres in any direction
    float topSpeed = 0;  ///< km/h, largest |speed| of the run
    float maxSpeed = 0;  ///< the machine's limit, km/h
    bool upright = true; ///< never tipped past 45° from the slope's normal
};

/// Spawns the machine at `at` facing `uphill` (a unit vector along the surface), lets it
/// settle, then holds the stick for 10 s and measures the run. Speed and attitude are
/// watched only within `reach` metres of the start, where the ground has the case's slope. The
/// vehicle is removed afterwards.
Outcome Drive(TestWorld& test, const Case& c, const Vector3& at, const Vector3& uphill,
              float reach = 1e6f) {
    AxisRegistry::Virtual().Clear();
    platform::Template* source =
        platform::Resources::LoadTemplate("templates/cars/" + c.type + ".json");
    EXPECT_NE(source, nullptr) << c.type;
    if (!source) return {};
    Vector3 side = Vector3::Cross(Vector3::up(), uphill).normalized();
    Vector3 normal = Vector3::Cross(uphill, side).normalized();
    Quaternion rotation = Quaternion::LookRotation(c.across ? side : uphill, normal);
    GameObject* vehicle = platform::Instantiate(*source, at + normal * 0.05f, rotation);
    auto* body = vehicle->GetComponent<platform::Rigidbody>();
    auto* physics = vehicle->GetComponent<VehiclePhysics>();
    body->mass *= 1 + c.payload;
    bool tracked = physics->excavator;

    // The handbrake is the on-screen button; pedals and sticks are named axes. Every machine
    // first settles onto the slope standing on its brakes (a tracked one on its resting sticks).
    auto* button = GameObject::Create("Handbrake")->AddComponent<VehicleOnScreenControl>();
    if (!tracked) physics->handbrakeControl = button;
    button->SimulatePress();
    test.Simulate(kSettleSeconds);
    if (c.stick != Stick::Handbrake) button->SimulateRelease();
    auto& axes = AxisRegistry::Virtual();
    if (c.stick == Stick::Forward)
        axes.SetAxis(tracked ? physics->excavatorVerticalAxis : physics->throttleAxisName, 1);
    if (c.stick == Stick::Back) {
        if (!tracked)
            axes.SetAxis(physics->brakeAxisName, 1);
        else
            axes.SetAxis(physics->excavatorVerticalAxis, -1);
    }

    Outcome out;
    out.maxSpeed = physics->maxspeed;
    Vector3 start = vehicle->transform()->position();
    for (float t = 0; t < kSeconds - 1e-3f; t += 0.1f) {
        test.Simulate(0.1f);
        if ((vehicle->transform()->position() - start).magnitude() > reach) continue;
        out.topSpeed = std::max(out.topSpeed, body->velocity().magnitude() * 3.6f);
        if (Vector3::Dot(vehicle->transform()->up(), normal) < std::cos(45 * kDegrees))
            out.upright = false;
    }
    out.uphill = Vector3::Dot(vehicle->transform()->position() - start, uphill);
    out.moved = (vehicle->transform()->position() - start).magnitude();
    platform::Destroy(vehicle);
    platform::Destroy(button->gameObject());
    test.Step();
    AxisRegistry::Virtual().Clear();
    return out;
}

/// Checks a run against its case; a failure names the row of the table.
void Check(const Case& c, const Outcome& out, float slope) {
    std::ostringstream line;
    line << slope << " deg" << (c.across ? " across" : "") << ", " << c.type;
    if (c.payload > 0) line << " loaded";
    line << ", " << Name(c.stick) << ": " << out.uphill << " m, top " << out.topSpeed << " km/h";
    SCOPED_TRACE(line.str());
    EXPECT_TRUE(out.upright);
    EXPECT_LE(out.topSpeed, out.maxSpeed * 1.1f + 0.5f) << "the speed limit holds";
    switch (c.expect) {
    case Expect::Hold:
        EXPECT_LT(out.moved, 0.1f) << "stands still";
        break;
    case Expect::Climb:
        EXPECT_GT(out.uphill, c.metres) << "climbs";
        break;
    case Expect::Descend:
        EXPECT_LT(out.uphill, -c.metres) << "drives down";
        break;
    }
}

/// The shipped map's terrain, as the game scene places it.
platform::Terrain* MapTerrain() {
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({-512, -20, -512});
    auto* terrain = ground->AddComponent<platform::Terrain>();
    terrain->heightmap = "terrain/construction_map_height.raw";
    terrain->heightmapResolution = 1025;
    terrain->size = {1024, 80, 1024};
    terrain->BuildFromFields();
    ground->AddComponent<platform::TerrainCollider>();
    return terrain;
}

} // namespace

TEST(VehicleSlopes, DistanceInTenSecondsOnATiltedPlane) {
    for (float slope : {0.0f, 5.0f, 8.0f, 15.0f, 20.0f, 25.0f, 30.0f}) {
        TestWorld test;
        UseShippedContent();
        // The plane rises towards +z.
        GameObject* ground = testing_support::FlatGround();
        Quaternion tilt = Quaternion::Euler(-slope, 0, 0);
        ground->transform()->SetRotation(tilt);
        Vector3 uphill = tilt * Vector3::forward();
        for (const Case& c : CasesFor(slope))
            Check(c, Drive(test, c, Vector3::zero(), uphill), slope);
    }
}

// Real steep spots of the map, each a stretch of about 50 m of even slope along its fall
// line; the vehicles face up the fall line. A fast truck leaves the stretch within the 10 s,
// over a crest or down to the valley.
TEST(VehicleSlopes, DistanceInTenSecondsOnTheMapTerrain) {
    constexpr float kEvenStretch = 25;
    struct Spot {
        float x, z;   // world position
        float dx, dz; // uphill, horizontal
        float slope;  // degrees, as measured on the heightmap
    };
    TestWorld test;
    UseShippedContent();
    platform::Terrain* terrain = MapTerrain();
    for (const Spot& s :
         {Spot{-348, -452, -0.302f, -0.953f, 7.3f}, Spot{244, 428, 0.164f, 0.987f, 14.4f},
          Spot{-442, 270, -0.999f, -0.035f, 19.9f}, Spot{432, -384, 0.136f, -0.991f, 24.4f}}) {
        Vector3 at(s.x, 0, s.z);
        at.y = terrain->SampleHeight(at) + terrain->GetPosition().y;
        Vector3 ahead(s.x + s.dx, 0, s.z + s.dz);
        ahead.y = terrain->SampleHeight(ahead) + terrain->GetPosition().y;
        Vector3 uphill = (ahead - at).normalized();
        float measured = std::asin(uphill.y) / kDegrees;
        ASSERT_NEAR(measured, s.slope, 1.5f) << "the spot at " << s.x << ", " << s.z;
        for (const Case& c : CasesFor(s.slope))
            Check(c, Drive(test, c, at, uphill, kEvenStretch), s.slope);
    }
}

// Every vehicle of the configuration on the slopes it is built for: a tracked machine stands
// on its resting sticks at 30 degrees and climbs 25; a wheeled one stands on its handbrake at
// 20 degrees and climbs 15 with a load of a third of its own mass.
TEST(VehicleSlopes, EveryConfiguredVehicleHoldsAndClimbsItsSlopes) {
    TestWorld test;
    UseShippedContent();
    std::string error;
    auto* cars = platform::Resources::Load<CarsConfig>("config/cars.json", &error);
    ASSERT_NE(cars, nullptr) << error;
    for (const CarConfig& config : cars->cars) {
        ASSERT_NE(config.carTemplate.get(), nullptr);
        if (config.carType == CarType::CraneTower) continue; // stands on its base, never drives
        std::string type = CarTypeName(config.carType);
        GameObject* probe = platform::Instantiate(*config.carTemplate);
        bool tracked = probe->GetComponent<VehiclePhysics>()->excavator;
        platform::Destroy(probe);
        test.Step();
        struct Run {
            float slope;
            Case c;
        };
        std::vector<Run> runs;
        if (tracked)
            runs = {{30, {type, 0, Stick::Rest, Expect::Hold}},
                    {25, {type, 0, Stick::Forward, Expect::Climb, 5}}};
        else
            runs = {{20, {type, 0, Stick::Handbrake, Expect::Hold}},
                    {15, {type, 1.0f / 3, Stick::Forward, Expect::Climb, 5}}};
        for (const Run& run : runs) {
            // Each run on its own plane, far from the others.
            GameObject* ground = testing_support::FlatGround();
            Quaternion tilt = Quaternion::Euler(-run.slope, 0, 0);
            ground->transform()->SetRotation(tilt);
            Check(run.c, Drive(test, run.c, Vector3::zero(), tilt * Vector3::forward()), run.slope);
            platform::Destroy(ground);
            test.Step();
        }
    }
}

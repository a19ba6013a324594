/*
 * Exercises the shipped earth movers by spawning them from their templates, feeding them input and
 * letting simulated time pass before measuring speed, heading, joint angles or height. Shipped
 * content is selected before Spawn, because Spawn loads its template by path. Driving goes through
 * the Virtual axis registry and the work joints through the Joystick one, while the bucket wheel
 * is started by pressing a button. An axis keeps its value until it is changed, so the tests clear
 * the registries first and zero an axis before measuring what the machine does without it.
 */
#include "ground/Deformer.h"
#include "machines/bucket_wheel/KDMBoomControl.h"
#include "machines/bucket_wheel/ToggleButtonOnDigger.h"
#include "machines/bulldozer/BulldozerBladeControl.h"
#include "materials/Content.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/KDMScoopControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

// Places the machine at the origin, unrotated. The result is null when the template does not load,
// so callers assert on it before touching components.
GameObject* Spawn(const std::string& type) {
    platform::Template* source =
        platform::Resources::LoadTemplate("templates/cars/" + type + ".json");
    return source ? platform::Instantiate(*source, {}, platform::Quaternion::identity()) : nullptr;
}

// Shortest turn between two headings, 0 to 180 degrees, whichever way it went. Adding 540 keeps
// the fmod argument positive for headings in 0..360. From 355 to 5: -350 + 540 = 190, minus 180
// leaves 10, where a plain difference would give 350. A turn of more than half a circle reads as
// the shorter way round.
float HeadingChange(float from, float to) {
    return std::fabs(std::fmod(to - from + 540.0f, 360.0f) - 180.0f);
}

} // namespace

// The shipped dozers and the bucket-wheel machine drive at their real machines' pace, turn on
// the spot with the tracks running against each other, and stop when the stick is let go.
TEST(EarthMovers, DriveAtTheirPaceTurnOnTheSpotAndStop) {
    struct Case {
        const char* type;
        float topSpeedMin, topSpeedMax; // km/h
        float seconds;                  // of driving
    };
    for (const Case& c : {Case{"Bulldozer", 7, 11, 10}, Case{"DozerBig", 8, 13, 12},
                          Case{"KruppDiggingMachine", 3, 5.5f, 20}}) {
        SCOPED_TRACE(c.type);
        // Built inside the loop so each machine gets its own world. The axis registry is reached
        // statically, outside that world, and is cleared separately.
        TestWorld test;
        testing_support::UseShippedContent();
        AxisRegistry::Virtual().Clear();
        testing_support::FlatGround();
        GameObject* vehicle = Spawn(c.type);
        ASSERT_NE(vehicle, nullptr);
        auto* physics = vehicle->GetComponent<VehiclePhysics>();
        auto* body = vehicle->GetComponent<platform::Rigidbody>();
        // The axes set below are the excavator ones, so the drive type is settled before any speed
        // is judged.
        ASSERT_TRUE(physics->excavator) << "tracked drive";
        test.Simulate(2);
        // A dot product above 0.99 allows a lean of about 8 degrees after two seconds of settling.
        EXPECT_GT(Vector3::Dot(vehicle->transform()->up(), Vector3::up()), 0.99f);

        AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 1);
        float fastest = 0;
        // Sampled every half second, 20 times for the 10 s case. The peak is kept rather than the
        // final speed, so the upper bound also catches a brief overshoot at a sample; 3.6 turns
        // m/s into km/h.
        for (float t = 0; t < c.seconds; t += 0.5f) {
            test.Simulate(0.5f);
            fastest = std::max(fastest, body->velocity().magnitude() * 3.6f);
        }
        EXPECT_GE(fastest, c.topSpeedMin);
        EXPECT_LE(fastest, c.topSpeedMax);

        // Only the forward axis is released here; no brake input is given, so the machine has to
        // stop by itself within four seconds.
        AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 0);
        test.Simulate(4);
        EXPECT_LT(body->velocity().magnitude(), 0.3f) << "stops with the stick let go";

        // Taken after the stop check, so the turn is measured from near rest and the distance
        // below is not left over from driving.
        const Vector3 at = vehicle->transform()->position();
        const float heading = vehicle->transform()->eulerAngles().y;
        AxisRegistry::Virtual().SetAxis("ExcavatorMovingHorizontal", 1);
        test.Simulate(4);
        AxisRegistry::Virtual().Clear();
        EXPECT_GT(HeadingChange(heading, vehicle->transform()->eulerAngles().y), 10);
        EXPECT_LT((vehicle->transform()->position() - at).magnitude(), 2.0f) << "on the spot";
    }
}

// Every work joint of the shipped machines goes to its limit and stops there.
TEST(EarthMovers, WorkJointsStopAtTheirLimits) {
    TestWorld test;
    testing_support::UseShippedContent();
    AxisRegistry::Joystick().Clear();
    GameObject* dozer = Spawn("Bulldozer");
    GameObject* wheelMachine = Spawn("KruppDiggingMachine");
    ASSERT_TRUE(dozer && wheelMachine);
    auto* blade = dozer->GetComponent<BulldozerBladeControl>();
    auto* boom = wheelMachine->GetComponent<KDMBoomControl>();
    ASSERT_TRUE(blade && blade->liftFrame && blade->blade);
    ASSERT_TRUE(boom && boom->superstructure && boom->boom);
    test.Step();
    // Kept from before any axis is set, for comparison once both limits have been visited.
    const auto bladeStart = blade->blade->localRotation();
    // The second pass starts from the upper limits, so each joint has to cross its full range
    // within the 60 simulated seconds.
    for (float value : {1.0f, -1.0f}) {
        for (const char* axis : {"DozerBladeLift", "DozerBladePitch", "KDMBoom", "KDMSlew"})
            AxisRegistry::Joystick().SetAxis(axis, value);
        test.Simulate(60);
        EXPECT_FLOAT_EQ(blade->liftAngle, value > 0 ? blade->liftMax : blade->liftMin);
        EXPECT_FLOAT_EQ(blade->pitchAngle, value > 0 ? blade->pitchMax : blade->pitchMin);
        EXPECT_FLOAT_EQ(boom->boomAngle, value > 0 ? boom->boomMax : boom->boomMin);
        EXPECT_FLOAT_EQ(boom->slewAngle, value > 0 ? boom->slewMax : boom->slewMin);
    }
    AxisRegistry::Joystick().Clear();
    // The angle fields alone could change without moving anything. The last pass leaves the pitch
    // at its minimum, and the node itself must differ from its starting pose.
    EXPECT_FALSE(blade->blade->localRotation() == bladeStart) << "the blade node turned";
}

// The shipped bucket-wheel machine switched on from its work screen, as a player does (the
// switch leaves the wheel's own collider on): the turning wheel stays clear of the ground the
// machine stands on, so the machine keeps its tracks on it, and the cutting edge in the ore
// face ahead cuts and fills the conveyor.
TEST(EarthMovers, WheelSwitchedOnFromTheScreenKeepsTheMachineOnItsTracksAndCuts) {
    TestWorld test;
    testing_support::UseShippedContent();
    AxisRegistry::Virtual().Clear();
    AxisRegistry::Joystick().Clear();
    testing_support::FlatGround();
    GameObject* machine = Spawn("KruppDiggingMachine");
    ASSERT_NE(machine, nullptr);
    auto* wheel = machine->GetComponentInChildren<KDMScoopControl>();
    auto* boom = machine->GetComponent<KDMBoomControl>();
    auto* cutter = machine->GetComponentInChildren<Deformer>(true);
    ASSERT_TRUE(wheel && wheel->Scoop && wheel->ScoopeCollider && boom && boom->conveyor && cutter);

    // The ore face: rock tagged as ground, its front just inside the cutting edge's reach
    // and clear of the wheel itself.
    const Vector3 edge = cutter->transform()->position();
    auto* face = GameObject::Create("OreFace");
    face->tag = "Ground";
    face->transform()->SetPosition({edge.x, 6, edge.z + 4.5f});
    face->AddComponent<platform::BoxCollider>()->size = {10, 12, 8};

    auto* screen = GameObject::Create("WheelSwitch");
    screen->AddComponent<platform::Image>();
    auto* button = screen->AddComponent<platform::Button>();
    auto* toggle = screen->AddComponent<ToggleButtonOnDigger>();
    // Two seconds to settle before the reference height is read; otherwise the settling itself
    // would count as movement.
    test.Simulate(2);
    const float standing = machine->transform()->position().y;

    button->Press();
    test.Step();
    ASSERT_TRUE(toggle->isOn);
    ASSERT_TRUE(wheel->isScoopActive);
    EXPECT_TRUE(wheel->ScoopeCollider->enabled()) << "the switch leaves the collider on";
    float highest = standing;
    // Tracks the peak over 32 samples, since a machine that hops and drops back would pass a check
    // of its final height alone.
    for (float t = 0; t < 8; t += 0.25f) {
        test.Simulate(0.25f);
        highest = std::max(highest, machine->transform()->position().y);
    }
    EXPECT_LT(highest - standing, 0.05f) << "the turning wheel lifted the machine";
    // Tighter than a height check can be: 0.999 allows a tilt of under 3 degrees, which catches a
    // machine tipped about its tracks.
    EXPECT_GT(Vector3::Dot(machine->transform()->up(), Vector3::up()), 0.999f);
    EXPECT_TRUE(wheel->underGround);
    EXPECT_TRUE(cutter->enabled()) << "the edge in the face cuts";
    // Null as long as the conveyor holds nothing, hence the assert before the count is read.
    Content* load = boom->conveyor->CurrentContent();
    ASSERT_NE(load, nullptr);
    EXPECT_GE(load->Count(), 3) << "the cut ore rides up the conveyor";
}

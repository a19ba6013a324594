// The working noises of the shipped machines: each sounds exactly while its part works.
#include "gui/GUIController.h"
#include "machines/excavator/ExcavatorController.h"
#include "machines/hauler/TrackControl.h"
#include "materials/Content.h"
#include "materials/scoops/ExcavatorScoop.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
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
#include "vehicles/extras/MachineNoises.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::AudioSource;
using platform::AxisRegistry;
using platform::GameObject;
using testing_support::FlatGround;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

namespace {

/// A shipped machine on flat ground, settled, with every axis at rest.
struct Machine {
    // Stays null when the template cannot be loaded, and noises is then null too, so each test
    // asserts noises before it uses either.
    GameObject* vehicle = nullptr;
    MachineNoises* noises = nullptr;

    // Axes are cleared and the ground is laid before the machine exists, so it settles under no
    // input. The noises are looked up after the simulated seconds, since a component added while
    // the machine starts up could be missed right after Instantiate.
    Machine(TestWorld& test, const std::string& type) {
        platform::AudioDevice::SetSilent(true);
        UseShippedContent();
        AxisRegistry::Joystick().Clear();
        AxisRegistry::Virtual().Clear();
        FlatGround();
        platform::Template* source =
            platform::Resources::LoadTemplate("templates/cars/" + type + ".json");
        vehicle = source ? platform::Instantiate(*source) : nullptr;
        test.Simulate(2);
        noises = vehicle ? vehicle->GetComponent<MachineNoises>() : nullptr;
    }
    // Runs even when an ASSERT leaves the test early, so no held axis reaches the next test.
    ~Machine() {
        AxisRegistry::Joystick().Clear();
        AxisRegistry::Virtual().Clear();
    }
    // A missing sound counts as not playing. The tests therefore assert that the clatter, scrape
    // and rumble sounds exist before they check them for silence.
    static bool Playing(const platform::Ref<AudioSource>& sound) {
        return sound && sound->isPlaying();
    }
};

} // namespace

TEST(MachineNoises, ExcavatorTracksClatterWhileItDrivesOnly) {
    TestWorld test;
    Machine excavator(test, "Excavator");
    ASSERT_NE(excavator.noises, nullptr) << "the engine sound brings the working noises";
    EXPECT_TRUE(excavator.noises->tracked) << "found from its belts";
    ASSERT_TRUE(excavator.noises->clatterSound);
    EXPECT_FALSE(Machine::Playing(excavator.noises->clatterSound)) << "standing";
    EXPECT_FALSE(
        Machine::Playing(excavator.vehicle->GetComponent<ExcavatorController>()->hydraulicSound))
        << "no joint has moved yet";

    AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 1);
    test.Simulate(2);
    EXPECT_TRUE(Machine::Playing(excavator.noises->clatterSound)) << "driving";
    AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 0);
    // Longer than the drive itself, to let the machine run down after the axis is released.
    test.Simulate(3);
    EXPECT_FALSE(Machine::Playing(excavator.noises->clatterSound)) << "stopped again";
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// The bucket scrapes while it moves through the ground: not in the air, not held still.
TEST(MachineNoises, BucketScrapesWhileItMovesThroughGround) {
    TestWorld test;
    Machine excavator(test, "Excavator");
    ASSERT_NE(excavator.noises, nullptr);
    // The mode is changed on the Car itself, as this test has no CarController.
    excavator.vehicle->GetComponent<Car>()->ChangeDriveMode(DrivingMode::WorkMode);
    test.Step();
    auto* heap = GameObject::Create("DigGround");
    // Placed where the bucket arrives after the boom and arm movements below. The position, the
    // box size and the hold times depend on each other and must be changed together.
    heap->transform()->SetPosition({0.45f, 0, 6.3f});
    heap->AddComponent<platform::BoxCollider>()->size = {3, 1.2f, 3};
    heap->AddComponent<Content>()->contentType = ContentType::Ground;
    auto* scoop = excavator.vehicle->GetComponentInChildren<ExcavatorScoop>();
    ASSERT_NE(scoop, nullptr);
    const platform::Ref<AudioSource>& scrape = excavator.noises->scrapeSound;
    ASSERT_TRUE(scrape);

    // Leaves the axis set after simulating, so the sound can be checked while the joint is still
    // being driven. Each movement therefore needs a second call with 0 to release the stick. The
    // work sticks go through the joystick registry, while the drive axis above uses the virtual
    // one.
    auto hold = [&](const char* axis, float value, float seconds) {
        AxisRegistry::Joystick().SetAxis(axis, value);
        test.Simulate(seconds);
    };
    hold("ExcavatorArm", 1, 0.75f);
    EXPECT_FALSE(Machine::Playing(scrape)) << "moving in the air";
    // Zero seconds: this just releases the boom stick before the arm starts.
    hold("ExcavatorArm", 0, 0);
    hold("ExcavatorSmallArm", 1, 2.25f);
    hold("ExcavatorSmallArm", 0, 0.5f);
    // Shows that the silence checked next comes from the bucket standing still and not from a
    // bucket that missed the ground.
    ASSERT_NE(scoop->nearContent.get(), nullptr) << "the bucket is in the ground";
    EXPECT_FALSE(Machine::Playing(scrape)) << "in the ground, held still";
    hold("ExcavatorScoop", 1, 1);
    EXPECT_TRUE(Machine::Playing(scrape)) << "turning in the ground";
    hold("ExcavatorScoop", 0, 0.5f);
    EXPECT_FALSE(Machine::Playing(scrape));
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

TEST(MachineNoises, TruckRumblesWhileItsBodyTipsAndHasNoTracks) {
    TestWorld test;
    // Made before the truck, as in the tests that raise the tip event through it; here Tip() is
    // called directly.
    test.Make<GUIController>("GUIController");
    Machine truck(test, "Truck");
    ASSERT_NE(truck.noises, nullptr);
    EXPECT_FALSE(truck.noises->clatterSound) << "runs on wheels";
    EXPECT_FALSE(truck.noises->scrapeSound) << "has no bucket";
    ASSERT_TRUE(truck.noises->rumbleSound);
    EXPECT_FALSE(Machine::Playing(truck.noises->rumbleSound));

    // One call starts the whole cycle: the body rises and comes down again without a second
    // command.
    truck.vehicle->GetComponent<Construction::TrackControl>()->Tip();
    test.Simulate(1);
    EXPECT_TRUE(Machine::Playing(truck.noises->rumbleSound)) << "the body rises";
    // Nine seconds have now passed since Tip(), slightly more than the 2.8 + 1 + 5 = 8.8 seconds
    // after which the tipping test expects the body down.
    test.Simulate(8);
    // Confirms that the cycle has ended, so the silence below is that of a body at rest.
    EXPECT_FALSE(truck.vehicle->GetComponent<Construction::TrackControl>()->IsTipping());
    EXPECT_FALSE(Machine::Playing(truck.noises->rumbleSound)) << "the body is down again";
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

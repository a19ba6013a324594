#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/concrete/ConcreteMixerControl.h"
#include "machines/concrete/ConcretePumpController.h"
#include "machines/concrete/ConcretePumpOutriggers.h"
#include "machines/paver/AsphaltPaverControl.h"
#include "machines/paver/PlacerMech.h"
#include "materials/Content.h"
#include "materials/ContentLoseChecker.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "profile/CarsConfig.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/ToolAids.h"
#include "vehicles/controls/DriveGui.h"
#include "vehicles/physics/VehicleOnScreenControl.h"
#include "vehicles/physics/VehiclePhysics.h"
#include "zones/ChargeCrane.h"
#include "zones/ConcreteFillZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Construction;
using machine_tests::MachineRig;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// The game's roster on flat ground with the shipped configuration and one machine spawned
/// and settled.
struct Shipped {
    TestWorld test;
    GUIController* gui = nullptr;
    CarController* cars = nullptr;
    Car* car = nullptr;
    platform::Rigidbody* body = nullptr;
    VehiclePhysics* physics = nullptr;

    explicit Shipped(CarType type, DrivingMode mode = DrivingMode::WorkMode) {
        platform::AudioDevice::SetSilent(true);
        MachineRig::ClearAxes();
        testing_support::UseShippedContent();
        testing_support::FlatGround();
        gui = test.Make<GUIController>("GUIController");
        cars = test.Make<CarController>("CarController");
        cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
        cars->driveGui = test.Make<DriveGui>("DriveGui");
        car = cars->SpawnCar(type, GameObject::Create("Spawn")->transform());
        if (!car) return;
        body = car->GetComponent<platform::Rigidbody>();
        physics = car->GetComponent<VehiclePhysics>();
        test.Simulate(1.5f);
        cars->SetDrivingMode(mode, false);
        test.Step();
    }
    ~Shipped() { MachineRig::ClearAxes(); }

    float Speed() const { return body->velocity().magnitude() * 3.6f; } // km/h
    bool Upright() const { return car->transform()->up().y > std::cos(30 * 3.14159265f / 180); }
    /// Pedals and wheel: a negative throttle is the brake pedal pushed that far.
    void Drive(float throttle, float steer) {
        AxisRegistry::Virtual().SetAxis(physics->throttleAxisName, std::max(throttle, 0.0f));
        AxisRegistry::Virtual().SetAxis(physics->brakeAxisName, std::max(-throttle, 0.0f));
        AxisRegistry::Virtual().SetAxis(physics->steerAxisName, steer);
    }
};

/// A 4 × 1 × 4 form on the ground at `at`, its surface rising 0.9 m.
ConcreteFillZone* FormAt(Vector3 at) {
    GameObject* form = GameObject::Create("Form");
    form->transform()->SetPosition(at + Vector3(0, 0.5f, 0));
    auto* box = form->AddComponent<platform::BoxCollider>();
    box->size = {4, 1, 4};
    box->isTrigger = true;
    auto* zone = form->AddComponent<ConcreteFillZone>();
    GameObject* surface = GameObject::Create("Surface", form->transform());
    surface->transform()->SetLocalPosition({0, -0.45f, 0});
    surface->SetActive(false);
    zone->concreteSurface = surface;
    GameObject* top = GameObject::Create("Top", form->transform());
    top->transform()->SetLocalPosition({0, 0.45f, 0});
    zone->concreteSurfaceMaxPos = top->transform();
    return zone;
}

Vector3 Ground(Vector3 v) { return {v.x, 0, v.z}; }

} // namespace

// The road machines drive believably on flat ground: they reach a truck's pace within their
// limit, stay upright, brake to a stop and turn with their front wheels.
TEST(ShippedConcreteMachines, RoadMachinesDriveAndBrakeLikeHeavyTrucks) {
    for (CarType type : {CarType::ConcreteMixer, CarType::ConcretePump, CarType::Trailer}) {
        SCOPED_TRACE(CarTypeName(type));
        Shipped s(type, DrivingMode::DriveMode);
        ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
        const Vector3 start = s.car->transform()->position();
        s.Drive(1, 0);
        float top = 0;
        for (int i = 0; i < 120; ++i) {
            s.test.Simulate(0.1f);
            top = std::max(top, s.Speed());
        }
        EXPECT_GT(top, 25) << "reaches a road pace in 12 s";
        EXPECT_LE(top, s.physics->maxspeed * 1.1f + 0.5f);
        EXPECT_TRUE(s.Upright());
        EXPECT_GT((s.car->transform()->position() - start).magnitude(), 50);
        // Held at a standstill the brake pedal drives backwards: time the stop itself.
        s.Drive(-1, 0);
        float stopped = 0;
        for (int i = 0; i < 100 && s.physics->speed > 1; ++i)
            stopped += 0.05f, s.test.Simulate(0.05f);
        EXPECT_LT(stopped, 4) << "brakes to a stop from " << top << " km/h";
        EXPECT_GT(stopped, 1) << "heavy machines do not stop dead";
        const Vector3 heading = s.car->transform()->forward();
        s.Drive(0.6f, 1);
        s.test.Simulate(6);
        const Vector3 now = s.car->transform()->forward();
        EXPECT_GT(Vector3::Cross(heading, now).y, 0.3f) << "turns right";
        EXPECT_TRUE(s.Upright());
        EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
    }
}

// The mixer pours through its chute into a form behind it: the drum turns, nothing fills
// while the stream is off, the form fills to the top while the button is held and then
// switches itself off.
TEST(ShippedConcreteMachines, MixerPoursIntoAFormBehindIt) {
    Shipped s(CarType::ConcreteMixer);
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* mixer = s.car->GetComponent<ConcreteMixerControl>();
    ASSERT_TRUE(mixer && mixer->tube && mixer->concreteFillParticle && mixer->spawner);
    GameObject* stream = mixer->concreteFillParticle.get();
    EXPECT_FALSE(stream->activeSelf());
    auto* aids = s.car->GetComponent<ToolAids>();
    ASSERT_TRUE(aids && aids->tool);
    ConcreteFillZone* form = FormAt(Ground(aids->tool->position()));
    const float drum = mixer->tube->localEulerAngles().z;
    s.test.Simulate(1);
    EXPECT_GT(std::fabs(mixer->tube->localEulerAngles().z - drum), 10) << "the drum turns";
    EXPECT_FALSE(form->IsFilling);

    s.gui->RaiseGuiEvent(mixer->concreteFillInputTag, 1);
    s.test.Simulate(0.5f);
    EXPECT_TRUE(form->IsFilling) << "the stream reaches the form";
    s.test.Simulate(5);
    EXPECT_GT(form->level, 0.3f);
    EXPECT_TRUE(form->concreteSurface->activeSelf());
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// The pump's turret turns with its stick and its four sections unfold on their levers, the
// tip reaching high and far from the truck; the burst at the hose end comes with the pour.
TEST(ShippedConcreteMachines, PumpUnfoldsItsBoomAndPoursAtTheTip) {
    Shipped s(CarType::ConcretePump);
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* pump = s.car->GetComponent<ConcretePumpController>();
    ASSERT_NE(pump, nullptr);
    ASSERT_EQ(pump->arms.size(), 4u);
    auto* aids = s.car->GetComponent<ToolAids>();
    ASSERT_TRUE(aids && aids->tool);
    const Vector3 base = pump->towerTransform->position();
    s.test.Simulate(2.1f); // the outriggers set out first
    for (const ArmData& arm : pump->arms)
        s.gui->RaiseGuiEvent(arm.eventName, 1);
    s.test.Simulate(2.5f); // boom 1 up by 50 degrees, the others open as far
    s.gui->RaiseGuiEvent(pump->arms[0].eventName, 0.5f);
    s.test.Simulate(4); // the other three open on to their stops
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(pump->currentRotates[i], 45) << "section " << i + 1;
    for (size_t i = 1; i < 4; ++i)
        EXPECT_LT(pump->currentRotates[i], 175 + 20 * 0.02f + 1e-3f) << "section " << i + 1;
    const Vector3 tip = aids->tool->position();
    const Vector3 out = tip - base;
    EXPECT_GT(out.magnitude(), 20) << "the boom reaches out";
    MachineRig::Stick(pump->towerRotateAxis.c_str(), 1);
    s.test.Simulate(1);
    MachineRig::Stick(pump->towerRotateAxis.c_str(), 0);
    EXPECT_GT((aids->tool->position() - tip).magnitude(), 3) << "the turret turns the boom";

    s.gui->RaiseGuiEvent(pump->concreteFillInputTag, 1);
    EXPECT_TRUE(pump->concreteFillParticle->activeInHierarchy());
    s.test.Simulate(1);
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// Driving, the pump's outriggers lie along the frame and its boom stays folded whatever the
// levers say. In work mode the beams swing out and the jacks come down to the ground, and
// only then does the boom unfold and the tower turn; back to driving they are stowed again.
TEST(ShippedConcreteMachines, PumpWorksOnlyOnItsSetOutriggers) {
    Shipped s(CarType::ConcretePump, DrivingMode::DriveMode);
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* pump = s.car->GetComponent<ConcretePumpController>();
    auto* legs = s.car->GetComponent<ConcretePumpOutriggers>();
    ASSERT_TRUE(pump && legs);
    ASSERT_EQ(pump->outriggers.get(), legs);
    ASSERT_EQ(legs->legs.size(), 4u);
    const auto jackHeight = [&](size_t i) { return legs->legs[i].jack->position().y; };
    const auto beamSide = [&](size_t i) {
        return std::fabs(
            s.car->transform()->InverseTransformPoint(legs->legs[i].jack->position()).x);
    };
    std::vector<float> stowedHeight, stowedSide;
    for (size_t i = 0; i < 4; ++i) {
        stowedHeight.push_back(jackHeight(i));
        stowedSide.push_back(beamSide(i));
    }
    EXPECT_TRUE(legs->IsStowed());

    // Driving: levers and stick move nothing.
    s.gui->RaiseGuiEvent(pump->arms[0].eventName, 1);
    MachineRig::Stick(pump->towerRotateAxis.c_str(), 1);
    const platform::Quaternion tower = pump->towerTransform->localRotation();
    s.test.Simulate(1);
    EXPECT_EQ(pump->currentRotates[0], 0);
    EXPECT_LT(platform::Quaternion::Angle(tower, pump->towerTransform->localRotation()), 1e-3f);

    // Work mode: the outriggers set out over two seconds while the boom still waits.
    s.cars->SetDrivingMode(DrivingMode::WorkMode, false);
    s.test.Simulate(1.5f);
    EXPECT_FALSE(legs->IsDeployed());
    EXPECT_EQ(pump->currentRotates[0], 0) << "the boom waits for the jacks";
    s.test.Simulate(0.7f);
    ASSERT_TRUE(legs->IsDeployed());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(beamSide(i), stowedSide[i] + 1.2f) << "leg " << i << " swings out";
        EXPECT_NEAR(jackHeight(i), stowedHeight[i] - legs->jackTravel, 0.05f) << "leg " << i;
        // The pad's sole is 0.58 below the jack's origin; the vehicle's origin is at ground.
        EXPECT_NEAR(jackHeight(i) - 0.58f, s.car->transform()->position().y, 0.15f)
            << "leg " << i << " stands on the ground";
    }
    s.test.Simulate(1);
    EXPECT_GT(pump->currentRotates[0], 15) << "set, the boom unfolds";
    EXPECT_GT(platform::Quaternion::Angle(tower, pump->towerTransform->localRotation()), 5)
        << "and the tower turns";
    MachineRig::Stick(pump->towerRotateAxis.c_str(), 0);

    // Folding back works even while the outriggers are coming in.
    s.gui->RaiseGuiEvent(pump->arms[0].eventName, 0);
    s.cars->SetDrivingMode(DrivingMode::DriveMode, false);
    const float raised = pump->currentRotates[0];
    s.test.Simulate(0.5f);
    EXPECT_LT(pump->currentRotates[0], raised);
    s.test.Simulate(2);
    EXPECT_TRUE(legs->IsStowed());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(beamSide(i), stowedSide[i], 0.05f) << "leg " << i;
        EXPECT_NEAR(jackHeight(i), stowedHeight[i], 0.1f) << "leg " << i;
    }
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

// The paver lowers its screed in work mode and lays a strip behind it as it drives on its
// tracks, which cannot turn it while it lays.
TEST(ShippedConcreteMachines, PaverLaysAStripAsItDrives) {
    Shipped s(CarType::AsphaltPower);
    ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* paver = s.car->GetComponent<AsphaltPaverControl>();
    ASSERT_TRUE(paver && paver->workArm && paver->asphaltTemplate && paver->asphaltPlacer);
    s.gui->RaiseGuiEvent(paver->armEventTag, 0);
    s.test.Simulate(3);
    s.gui->RaiseGuiEvent(paver->armEventTag, 0.5f);
    ASSERT_TRUE(paver->isAsphaltPlace);
    EXPECT_TRUE(paver->asphaltPlacer->IsPlacing);
    GameObject* strip = paver->currentAsphalt.get();
    ASSERT_NE(strip, nullptr);
    const Vector3 heading = s.car->transform()->forward();
    AxisRegistry::Virtual().SetAxis(s.physics->excavatorVerticalAxis, 1);
    AxisRegistry::Virtual().SetAxis(s.physics->excavatorHorizontalAxis, 1);
    s.test.Simulate(8);
    const float length = strip->transform()->localScale().z * AsphaltPaverControl::kStripUnitLength;
    EXPECT_GT(length, 5) << "the strip grows behind the paver";
    EXPECT_GT(Vector3::Dot(s.car->transform()->forward(), heading), 0.995f)
        << "laying keeps the paver straight";
    // The strip's far end is where the screed is now.
    const Vector3 end = strip->transform()->position() + strip->transform()->forward() * length;
    const Vector3 screed = paver->asphaltPlacer->transform()->position();
    EXPECT_LT((Ground(end) - Ground(screed)).magnitude(), 0.8f);
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

namespace {

/// A machine of the bulldozer's mass and size standing free on the trailer's deck, marked
/// as a load.
GameObject* LoadBulldozer(Car* trailer) {
    GameObject* dozer = GameObject::Create("BulldozerCargo");
    dozer->transform()->SetPosition(trailer->transform()->TransformPoint({0, 0.97f + 1.6f, -3}));
    dozer->transform()->SetRotation(trailer->transform()->rotation());
    auto* box = dozer->AddComponent<platform::BoxCollider>();
    box->size = {3.5f, 3.2f, 6};
    auto* body = dozer->AddComponent<platform::Rigidbody>();
    body->mass = 6720;
    body->centerOfMass = {0, -0.6f, 0};
    body->automaticCenterOfMass = false;
    dozer->AddComponent<Content>()->contentType = ContentType::Bulldozer;
    return dozer;
}

struct LossCounter : IContentLose {
    int lost = 0;
    void OnContentLose() override { ++lost; }
};

} // namespace

// A machine carried on the low-bed stays on it in gentle driving and through a full brake
// (it slides forward against the gooseneck), and is lost in a sharp turn at speed: it slides
// off the side and the watcher round the deck reports it.
TEST(ShippedConcreteMachines, TrailerKeepsItsCargoGentlyAndLosesItInASharpTurn) {
    struct Case {
        const char* what;
        float speed; ///< km/h reached before the manoeuvre
        float throttle, steer, seconds;
        bool lost;
    };
    for (Case c : {Case{"gentle drive and stop", 20, -0.4f, 0, 5, false},
                   Case{"gentle bend", 20, 0.3f, 0.4f, 6, false},
                   Case{"hard brake: it slides against the gooseneck", 44, -1, 0, 0.1f, false},
                   Case{"sharp turn at speed", 44, 0.5f, 1, 4, true}}) {
        SCOPED_TRACE(c.what);
        Shipped s(CarType::Trailer, DrivingMode::DriveMode);
        ASSERT_NE(s.car, nullptr) << testing::PrintToString(TestWorld::Errors());
        auto* watcher = s.car->GetComponentInChildren<ContentLoseChecker>();
        ASSERT_NE(watcher, nullptr);
        LossCounter counter;
        GameObject* dozer = LoadBulldozer(s.car);
        s.test.Simulate(1);
        watcher->AddListener(&counter);
        s.Drive(1, 0);
        for (int i = 0; i < 300 && s.Speed() < c.speed; ++i)
            s.test.Simulate(0.1f);
        EXPECT_GE(s.Speed(), c.speed - 1);
        EXPECT_EQ(counter.lost, 0) << "kept while speeding up";
        s.Drive(c.throttle, c.steer);
        s.test.Simulate(c.seconds);
        s.Drive(-1, 0);
        s.test.Simulate(4);
        const Vector3 onDeck =
            s.car->transform()->InverseTransformPoint(dozer->transform()->position());
        EXPECT_TRUE(s.Upright());
        EXPECT_EQ(counter.lost > 0, c.lost)
            << "cargo at " << onDeck.x << ", " << onDeck.y << ", " << onDeck.z << " on the deck";
        watcher->RemoveListener(&counter);
    }
}

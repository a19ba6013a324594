#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/concrete/BlowEvent.h"
#include "machines/concrete/ConcreteMixerControl.h"
#include "machines/concrete/ConcretePumpController.h"
#include "platform/core/Instantiate.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"
#include "zones/ChargeCrane.h"
#include "zones/ConcreteFillZone.h"
#include "zones/ConcreteSpawner.h"

#include <gtest/gtest.h>

using namespace Construction;
using machine_tests::Child;
using machine_tests::MachineRig;
using machine_tests::Signed;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

/// The concrete stream under an outlet: hidden, with a small trigger carrying the outlet
/// marker at its foot, as the machines' templates have it.
struct Stream {
    GameObject* object = nullptr;
    ChargeCrane* outlet = nullptr;
    GameObject* steam = nullptr;
    Stream(Transform* parent, Vector3 at) {
        object = GameObject::Create("ConcreteStream", parent);
        object->transform()->SetLocalPosition(at);
        object->SetActive(false);
        GameObject* foot = GameObject::Create("Outlet", object->transform());
        auto* box = foot->AddComponent<platform::BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        outlet = foot->AddComponent<ChargeCrane>();
        steam = GameObject::Create("Steam", foot->transform());
        steam->SetActive(false);
        outlet->steamParticles = steam;
    }
};

struct MixerRig {
    MachineRig machine{CarType::ConcreteMixer};
    ConcreteMixerControl* mixer = nullptr;
    Transform* drum = nullptr;
    Stream stream{machine.root->transform(), {0, 0, -4}};

    MixerRig() {
        drum = Child("Drum", machine.root->transform(), {0, 2, 0});
        mixer = machine.root->AddComponent<ConcreteMixerControl>();
        mixer->tube = drum;
        mixer->concreteFillParticle = stream.object;
        mixer->concreteFillInputTag = "Pour";
        machine.Activate();
    }
};

struct FillRecorder : IConcreteFilling {
    float last = -1;
    int filled = 0;
    void OnConcreteFilling(float value) override { last = value; }
    void OnConcreteFilled() override { ++filled; }
};

/// A 4 × 1 × 4 form centred at the origin with its surface rising by 0.9 m.
struct Form {
    ConcreteFillZone* zone = nullptr;
    GameObject* surface = nullptr;
    FillRecorder listener;
    explicit Form(float fillSpeed) {
        GameObject* object = GameObject::Create("Form");
        auto* box = object->AddComponent<platform::BoxCollider>();
        box->size = {4, 1, 4};
        box->isTrigger = true;
        zone = object->AddComponent<ConcreteFillZone>();
        surface = GameObject::Create("Surface", object->transform());
        surface->transform()->SetLocalPosition({0, -0.45f, 0});
        surface->SetActive(false);
        zone->concreteSurface = surface;
        zone->concreteSurfaceMaxPos = Child("Top", object->transform(), {0, 0.45f, 0});
        zone->fillSpeedOneBySec = fillSpeed;
        zone->AddListener(&listener);
    }
};

} // namespace

// The drum turns all the time about its own axis at 20 degrees a second.
TEST(ConcreteMixerControl, DrumTurnsSteadily) {
    TestWorld test;
    MixerRig rig;
    test.Step(25);
    EXPECT_NEAR(Signed(rig.drum->localEulerAngles().z), 25 * 20 * kFrame, 1e-2f);
}

// The pour button pours only above 0.5; 0.5 itself stops the stream. The mixer and the pump
// answer alike, and each logs the change.
TEST(ConcreteMachines, PourButtonSwitchesTheStreamAboveOneHalf) {
    struct Case {
        float value;
        bool pours;
    };
    for (Case c : {Case{1, true}, Case{0.51f, true}, Case{0.5f, false}, Case{0, false}}) {
        SCOPED_TRACE(c.value);
        TestWorld test;
        auto* gui = test.Make<GUIController>("GUIController");
        MixerRig mixer;
        MachineRig pumpMachine{CarType::ConcretePump};
        Stream pumpStream(pumpMachine.root->transform(), {0, 0, 0});
        auto* pump = pumpMachine.root->AddComponent<ConcretePumpController>();
        pump->concreteFillParticle = pumpStream.object;
        pump->concreteFillInputTag = "PumpPour";
        pumpMachine.Activate();
        test.Step();
        // Start from the other state so that the value has to switch it.
        gui->RaiseGuiEvent("Pour", c.pours ? 0 : 1);
        gui->RaiseGuiEvent("PumpPour", c.pours ? 0 : 1);
        gui->RaiseGuiEvent("Pour", c.value);
        gui->RaiseGuiEvent("PumpPour", c.value);
        EXPECT_EQ(mixer.stream.object->activeSelf(), c.pours);
        EXPECT_EQ(pumpStream.object->activeSelf(), c.pours);
        EXPECT_TRUE(
            TestWorld::Logged(platform::LogLevel::Info, c.pours ? "Start fill" : "End fill"));
    }
}

// Poured into a form, the concrete raises the form's surface; standing still the stream does
// nothing. Full, the form stops the pour's steam and switches itself off while the outlet is
// in it, and never goes past its top.
TEST(ConcreteMixerControl, PouringFillsTheFormBelowTheChuteUntilFull) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    Form form(1.0f);
    MixerRig rig;
    auto* tracker = rig.machine.root->AddComponent<ConcreteSpawner>();
    rig.mixer->spawner = tracker;
    rig.machine.root->transform()->SetPosition({0, 0, 4}); // the chute over the form
    test.Step(5);
    EXPECT_EQ(tracker->nearZone.get(), form.zone);
    EXPECT_FALSE(form.zone->IsFilling) << "no concrete runs while the stream is off";
    EXPECT_FALSE(form.surface->activeSelf());

    gui->RaiseGuiEvent("Pour", 1);
    test.Step(3);
    EXPECT_TRUE(form.zone->IsFilling);
    EXPECT_TRUE(rig.stream.steam->activeSelf());
    test.Step(20);
    const float half = form.surface->transform()->position().y;
    EXPECT_GT(half, -0.45f);
    EXPECT_LT(half, 0.45f);
    EXPECT_TRUE(form.surface->activeSelf());

    test.Step(60);
    EXPECT_TRUE(form.zone->isFull);
    EXPECT_GT(form.listener.filled, 0);
    EXPECT_FLOAT_EQ(form.zone->level, 1);
    EXPECT_NEAR(form.surface->transform()->position().y, 0.45f, 1e-4f);
    EXPECT_FALSE(form.zone->IsFilling) << "a full form stops filling";
    EXPECT_FALSE(form.zone->gameObject()->activeSelf());
    EXPECT_FALSE(rig.stream.steam->activeSelf());
}

// A destroyed machine's buttons and levers reach nothing: raising them afterwards is safe
// and every listener the machine added is gone.
TEST(ConcreteMachines, DestroyedMachineLeavesNoListeners) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    {
        MixerRig mixer;
        MachineRig pumpMachine{CarType::ConcretePump};
        auto* pump = pumpMachine.root->AddComponent<ConcretePumpController>();
        pump->concreteFillInputTag = "PumpPour";
        pump->arms = {ArmData{Child("A", pumpMachine.tower), "Arm1", 0, 90},
                      ArmData{Child("B", pumpMachine.tower), "Arm2", -90, 0}};
        pumpMachine.Activate();
        test.Step();
        ASSERT_TRUE(gui->guiEvents.count("Arm1"));
        platform::Destroy(mixer.machine.root);
        platform::Destroy(pumpMachine.root);
        test.Step();
    }
    for (const char* tag : {"Pour", "PumpPour", "Arm1", "Arm2"}) {
        EXPECT_FALSE(gui->guiEvents.count(tag)) << tag;
        gui->RaiseGuiEvent(tag, 1);
    }
}

namespace {

struct PumpRig {
    MachineRig machine{CarType::ConcretePump};
    ConcretePumpController* pump = nullptr;
    Transform *first, *second;
    PumpRig() {
        first = Child("Section1", machine.tower, {0, 3, 0});
        second = Child("Section2", first, {0, 0, 8});
        pump = machine.root->AddComponent<ConcretePumpController>();
        pump->towerTransform = machine.tower;
        pump->towerRotateAxis = "PumpTower";
        pump->hydraulicSound = machine.sound;
        pump->arms = {ArmData{first, "Boom1", 0, 10}, ArmData{second, "Boom2", -30, 0}};
        machine.Activate();
    }
};

} // namespace

// The tower's rate follows the stick (20 degrees a second at full), and turning plays the
// boom's noise.
TEST(ConcretePumpController, TowerTurnsAtARateThatFollowsTheStick) {
    for (float stick : {1.0f, 0.25f, -0.5f}) {
        SCOPED_TRACE(stick);
        TestWorld test;
        PumpRig rig;
        test.Step();
        MachineRig::Stick("PumpTower", stick);
        test.Step(10);
        EXPECT_NEAR(Signed(rig.machine.tower->localEulerAngles().y), 10 * stick * 20 * kFrame,
                    1e-2f);
        EXPECT_TRUE(rig.machine.sound->isPlaying());
    }
}

// A section pushed against its limit ends at most one frame's step past it and then goes no
// further; it moves back from there, each section on its own lever and limits. 0.4 and 0.6
// hold a section still.
TEST(ConcretePumpController, SectionsStopWithinOneStepPastTheirLimits) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    PumpRig rig;
    test.Step();
    const float step = 20 * kFrame;
    gui->RaiseGuiEvent("Boom1", 1);
    gui->RaiseGuiEvent("Boom2", 0);
    test.Step(90); // long enough for both to reach their stops
    const float up = rig.pump->currentRotates[0];
    const float down = rig.pump->currentRotates[1];
    EXPECT_GE(up, 10);
    EXPECT_LT(up, 10 + step + 1e-4f);
    EXPECT_LE(down, -30);
    EXPECT_GT(down, -30 - step - 1e-4f);
    EXPECT_NEAR(Signed(rig.first->localEulerAngles().x), up, 1e-2f);
    EXPECT_NEAR(Signed(rig.second->localEulerAngles().x), down, 1e-2f);
    test.Step(10);
    EXPECT_FLOAT_EQ(rig.pump->currentRotates[0], up);
    EXPECT_FALSE(rig.machine.sound->isPlaying()) << "nothing moves against the stops";

    for (float still : {0.4f, 0.6f}) {
        gui->RaiseGuiEvent("Boom1", still);
        test.Step(5);
        EXPECT_FLOAT_EQ(rig.pump->currentRotates[0], up);
    }
    gui->RaiseGuiEvent("Boom1", 0);
    test.Step(5);
    EXPECT_NEAR(rig.pump->currentRotates[0], up - 5 * step, 1e-3f);
    EXPECT_FLOAT_EQ(rig.pump->currentRotates[1], down);
}

// Half a second after its object comes on, the event starts a copy of its effect there; the
// copy can be stopped and its particle system taken away.
TEST(BlowEvent, SpawnsItsEffectHalfASecondAfterEnabling) {
    TestWorld test;
    GameObject* effectTemplate = GameObject::Create("Burst");
    effectTemplate->SetActive(false);
    effectTemplate->AddComponent<platform::ParticleSystem>();
    GameObject* spot = GameObject::Create("BoomEnd");
    spot->SetActive(false);
    spot->transform()->SetPosition({3, 4, 5});
    auto* blow = spot->AddComponent<BlowEvent>();
    blow->blowingEffects = effectTemplate->GetComponent<platform::ParticleSystem>();
    spot->SetActive(true);
    test.Step(20); // 0.4 s
    EXPECT_EQ(blow->blowingEffects->gameObject(), effectTemplate);
    test.Step(10);
    platform::ParticleSystem* spawned = blow->blowingEffects.get();
    ASSERT_NE(spawned->gameObject(), effectTemplate);
    EXPECT_TRUE(spawned->gameObject()->activeInHierarchy());
    EXPECT_TRUE(spawned->isPlaying());
    EXPECT_NEAR(Vector3::Distance(spawned->transform()->position(), {3, 4, 5}), 0, 1e-4f);
    GameObject* copy = spawned->gameObject();
    blow->DisableEffects();
    EXPECT_FALSE(spawned->isPlaying());
    test.Step();
    EXPECT_EQ(copy->GetComponent<platform::ParticleSystem>(), nullptr);
}

// Switched on again and again, the event copies its own effect each time, never an earlier
// copy, and a burst that ends by itself is gone once its particles have died.
TEST(BlowEvent, RepeatedBlowsCopyTheEffectAndClearUpAfterThemselves) {
    TestWorld test;
    GameObject* burst = GameObject::Create("Burst");
    burst->SetActive(false);
    auto* effect = burst->AddComponent<platform::ParticleSystem>();
    effect->loop = false;
    effect->duration = 0.2f;
    effect->startLifetime = 0.3f;
    GameObject* spot = GameObject::Create("BoomEnd");
    auto* blow = spot->AddComponent<BlowEvent>();
    blow->blowingEffects = effect;
    auto copies = [&test, burst] {
        std::vector<std::string> names;
        for (const auto& object : test.world().objects())
            if (object && object.get() != burst && object->GetName().rfind("Burst", 0) == 0)
                names.push_back(object->GetName());
        return names;
    };
    test.Step(30);
    ASSERT_EQ(copies().size(), 1u);
    spot->SetActive(false);
    spot->SetActive(true);
    test.Step(30);
    EXPECT_EQ(copies(), std::vector<std::string>{"Burst(Clone)"})
        << "copied from the effect, not from the copy";
    test.Step(30);
    EXPECT_TRUE(copies().empty());
}

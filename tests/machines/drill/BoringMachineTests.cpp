#include "../MachineRig.h"
#include "machines/drill/BoringMachineControl.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kDt = 0.02f;

/// The boring machine on the MachineRig body, facing along +x, with one cutting effect.
struct BoringScene {
    TestWorld test;
    MachineRig rig;
    platform::ParticleSystem* chips = GameObject::Create("Chips", rig.root->transform())
                                          ->AddComponent<platform::ParticleSystem>();
    BoringMachineControl* bore = nullptr;

    BoringScene() {
        chips->playOnAwake = false;
        rig.root->transform()->SetLocalEulerAngles({0, 90, 0});
        bore = rig.root->AddComponent<BoringMachineControl>();
        bore->BoringMachineRotateAxis = "Bore";
        bore->audioBoring = rig.sound;
        bore->particlesBoring.push_back(chips);
        bore->cutterHead = rig.boom;
        rig.Activate();
        test.Step();
    }
    Vector3 At() const { return rig.root->transform()->localPosition(); }
};

} // namespace

// Only a stick above 0.6 bores: the machine advances along its heading by the stick times
// PowerBoring per second, the cutter turns, the effects and the sound run; a backward stick
// never moves it back.
TEST(BoringMachine, BoresForwardOnlyAboveTheThreshold) {
    BoringScene s;
    const struct {
        float stick;
        float advance;
    } sticks[] = {{0.6f, 0}, {-1.0f, 0}, {0.61f, 0.61f * 2 * kDt}, {1.0f, 2 * kDt}};
    for (const auto& c : sticks) {
        Vector3 before = s.At();
        MachineRig::Stick("Bore", c.stick);
        s.test.Step();
        EXPECT_NEAR(s.At().x - before.x, c.advance, 1e-4f) << c.stick;
        EXPECT_NEAR(s.At().z, 0, 1e-4f) << "along the heading only";
        EXPECT_EQ(s.bore->state, c.advance > 0 ? CheckState::Check : CheckState::None);
        EXPECT_EQ(s.chips->isPlaying(), c.advance > 0) << c.stick;
        EXPECT_EQ(s.rig.sound->isPlaying(), c.advance > 0) << c.stick;
    }
    EXPECT_NE(MachineRig::ZAngle(s.rig.boom), 0) << "the cutter head turns while boring";
    MachineRig::Stick("Bore", 0);
    s.test.Step();
    EXPECT_FALSE(s.chips->isPlaying());
    EXPECT_FALSE(s.rig.sound->isPlaying());
}

// The total advance stops at maxLocationOffset; after the machine was driven elsewhere it
// bores on from where it stands rather than jumping back to where it began.
TEST(BoringMachine, AdvanceIsLimitedAndStartsFromWhereTheMachineStands) {
    BoringScene s;
    s.bore->maxLocationOffset = 0.5f;
    MachineRig::Stick("Bore", 1);
    s.test.Step(50);
    EXPECT_FLOAT_EQ(s.bore->currentOffset, 0.5f);
    EXPECT_NEAR(s.At().x, 0.5f, 1e-4f);

    s.bore->maxLocationOffset = 100;
    s.rig.root->transform()->SetLocalPosition({20, 0, 7});
    s.test.Step();
    EXPECT_NEAR(s.At().x, 20 + 2 * kDt, 1e-4f);
    EXPECT_NEAR(s.At().z, 7, 1e-4f);
}

// A receiver set in place of the built-in one gets the state every frame, and the effects no
// longer follow it.
TEST(BoringMachine, AReplacedReceiverTakesTheStateFromTheEffects) {
    BoringScene s;
    std::vector<CheckState> seen;
    s.bore->SetChangeStateCallback([&](CheckState state) { seen.push_back(state); });
    MachineRig::Stick("Bore", 1);
    s.test.Step(3);
    EXPECT_EQ(seen, (std::vector<CheckState>(3, CheckState::Check)));
    EXPECT_FALSE(s.chips->isPlaying());
    EXPECT_EQ(s.bore->boringState, CheckState::None);
}

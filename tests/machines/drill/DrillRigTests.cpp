#include "../MachineRig.h"
#include "gui/GUIController.h"
#include "machines/drill/DrillCarControl.h"
#include "machines/drill/PileDriverTowerControl.h"
#include "platform/core/Instantiate.h"
#include "platform/render/LineRenderer.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

using namespace Construction;
using machine_tests::Child;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kDt = 0.02f;

/// A piling rig on the MachineRig body: the tower carries the drill (its mark at its
/// bottom), the tube (its mark at its bottom, 3 m above the drill's) and the hook, with the
/// scene's screen manager and vehicle controller. The drill may go 8 m down; below 4 m it is
/// drilled in.
struct RigScene {
    TestWorld test;
    GUIController* gui = test.Make<GUIController>("GUIController");
    CarController* cars = test.Make<CarController>("CarController");
    MachineRig rig;
    Transform* drill = Child("Drill", rig.tower, {0, 10, 3});
    Transform* tube = Child("Tube", rig.tower, {0, 13, 3});
    Transform* hook = Child("Hook", rig.tower, {0, 12, -1});
    Transform* drillMark = Child("DrillMark", drill, {0, 0, 0});
    Transform* tubeMark = Child("TubeMark", tube, {0, 0, 0});
    Transform* top = Child("MastTop", rig.tower, {0, 20, 3});
    platform::LineRenderer* drillCable = top->gameObject()->AddComponent<platform::LineRenderer>();
    DrillRigControl* control = nullptr;

    template <class Control> Control* Add() {
        auto* c = rig.root->AddComponent<Control>();
        c->drill = drill;
        c->tube = tube;
        c->hook = hook;
        c->towerModel = rig.tower;
        c->drillBase = top;
        c->hookBase = top;
        c->cableDrill = drillCable;
        c->drillMark = drillMark;
        c->tubeMark = tubeMark;
        c->DrillTagEvent = "Drill";
        c->TubeTagEvent = "Tube";
        c->HookTagEvent = "Hook";
        c->CraneTowerRotateAxis = "DrillTower";
        c->leftTrack = rig.leftBelt;
        c->rightTrack = rig.rightBelt;
        c->hydraulicSound = rig.sound;
        c->DRILL_MIN_POSITION = -8;
        c->MIN_DRILL_OFFSET_FOR_BLOCK = -4;
        control = c;
        rig.Activate();
        test.Step();
        return c;
    }

    float TowerAngle() const { return machine_tests::Signed(rig.tower->localEulerAngles().y); }
};

} // namespace

// The drilled-in state follows the drill's depth, with the block depth itself keeping the
// state; while drilled in the tower ignores its stick and the player cannot switch modes.
TEST(DrillRig, DrilledInLocksTheTowerAndTheModeSwitchUntilTheDrillIsOut) {
    RigScene s;
    auto* rig = s.Add<PileDriverTowerControl>();
    s.cars->SetDrivingMode(DrivingMode::WorkMode, false);

    const struct {
        float offset;
        bool drilled;
    } depths[] = {{-3.9f, false}, {-4.0f, false}, {-4.1f, true}, {-4.0f, true}, {-3.99f, false}};
    for (const auto& d : depths) {
        rig->currentDrillOffset.y = d.offset;
        s.test.Step();
        EXPECT_EQ(rig->isDrilled, d.drilled) << d.offset;
        EXPECT_EQ(s.cars->BlockedDriveMode(), d.drilled) << d.offset;
    }

    rig->currentDrillOffset.y = -5;
    s.test.Step();
    MachineRig::Stick("DrillTower", 1);
    s.test.Step(10);
    EXPECT_FLOAT_EQ(s.TowerAngle(), 0) << "the tower stays while the drill is in the ground";
    s.cars->SwitchDrivingMode();
    EXPECT_EQ(s.cars->GetDriveMode(), DrivingMode::WorkMode) << "the mode button is refused";

    rig->currentDrillOffset.y = -1;
    s.test.Step(10);
    EXPECT_NEAR(s.TowerAngle(), 9 * rig->ROTATE_SPEED * kDt, 0.5f) << "free again";
    s.cars->SwitchDrivingMode();
    EXPECT_EQ(s.cars->GetDriveMode(), DrivingMode::DriveMode);
}

// A mode block the mission set stays in force when the drill comes up: the rig lifts only
// the block it set itself. A block set while drilled in is also kept, and a rig destroyed
// while drilled in frees the switch for the next vehicle.
TEST(DrillRig, OnlyTheRigsOwnModeBlockIsLifted) {
    RigScene s;
    auto* rig = s.Add<PileDriverTowerControl>();
    s.cars->SetDrivingMode(DrivingMode::WorkMode, true);
    rig->currentDrillOffset.y = -5;
    s.test.Step();
    rig->currentDrillOffset.y = 0;
    s.test.Step(3);
    EXPECT_TRUE(s.cars->BlockedDriveMode()) << "the mission's block is not the rig's to lift";

    s.cars->BlockCurrentDriveMode(false);
    rig->currentDrillOffset.y = -5;
    s.test.Step();
    ASSERT_TRUE(s.cars->BlockedDriveMode());
    platform::Destroy(s.rig.root);
    s.test.Step();
    EXPECT_FALSE(s.cars->BlockedDriveMode());
}

// The levers arrive as GUI events; the dead band (0.4 and 0.6 included) holds the joint.
// Tube and hook move within their limits; the drill spins one way going down, the other
// going up, also while a limit holds its travel.
TEST(DrillRig, LeversMoveEachJointWithinItsLimitsAndTheDrillSpinsWithItsTravel) {
    RigScene s;
    auto* rig = s.Add<PileDriverTowerControl>();
    const struct {
        float value;
        float drillStep;
    } levers[] = {{0.4f, 0}, {0.6f, 0}, {0.61f, 4 * kDt}, {0.39f, -4 * kDt}};
    for (const auto& l : levers) {
        float before = rig->currentDrillOffset.y;
        s.gui->RaiseGuiEvent("Drill", l.value);
        s.test.Step();
        EXPECT_NEAR(rig->currentDrillOffset.y - before, l.drillStep, 1e-4f) << l.value;
    }

    s.gui->RaiseGuiEvent("Drill", 0.0f);
    s.test.Step(200);
    EXPECT_FLOAT_EQ(rig->currentDrillOffset.y, -8) << "held at its lower limit";
    EXPECT_FLOAT_EQ(s.drill->localPosition().y, 2);
    float yaw = s.drill->localEulerAngles().y;
    s.test.Step();
    float spun = s.drill->localEulerAngles().y - yaw;
    if (spun > 180) spun -= 360;
    EXPECT_NEAR(spun, -DrillRigControl::kDrillSpinSpeed * kDt, 1e-3f) << "spins on at the limit";
    s.gui->RaiseGuiEvent("Drill", 0.5f);

    s.gui->RaiseGuiEvent("Hook", 1.0f);
    s.gui->RaiseGuiEvent("Tube", 1.0f);
    s.test.Step(10);
    EXPECT_GT(s.rig.sound->time(), 8 * kDt) << "the loop runs on, not started over each frame";
    s.test.Step(290);
    EXPECT_FLOAT_EQ(rig->currentHookOffset.y, 5);
    EXPECT_FLOAT_EQ(s.hook->localPosition().y, 17);
    EXPECT_FLOAT_EQ(rig->currentTubeOffset.y, 10);
    EXPECT_TRUE(s.rig.sound->isPlaying()) << "the hydraulics run while a part moves";
    s.gui->RaiseGuiEvent("Hook", 0.5f);
    s.gui->RaiseGuiEvent("Tube", 0.5f);
    s.test.Step();
    EXPECT_FALSE(s.rig.sound->isPlaying());

    // The drill's cable runs from the mast top to the drill.
    ASSERT_EQ(s.drillCable->positionCount(), 2);
    EXPECT_NEAR(s.drillCable->GetPosition(1).y, s.drill->position().y, 1e-4f);
}

// The two marks keep drill and tube 1.3 apart: raising the drill and lowering the tube stop
// at the gap; lowering the drill and raising the tube never do.
TEST(DrillRig, TheMarksHoldDrillAndTubeApart) {
    RigScene s;
    auto* rig = s.Add<PileDriverTowerControl>();
    s.gui->RaiseGuiEvent("Drill", 1.0f);
    s.test.Step(100);
    float gap = s.tubeMark->position().y - s.drillMark->position().y;
    EXPECT_LE(gap, DrillRigControl::kMarkGap);
    EXPECT_GT(gap, DrillRigControl::kMarkGap - 4 * kDt) << "stops within one step of the gap";
    float held = rig->currentDrillOffset.y;

    s.gui->RaiseGuiEvent("Drill", 0.5f);
    s.gui->RaiseGuiEvent("Tube", 0.0f);
    s.test.Step(20);
    EXPECT_FLOAT_EQ(rig->currentTubeOffset.y, 0) << "the tube cannot come down over the drill";
    s.gui->RaiseGuiEvent("Tube", 1.0f);
    s.test.Step(5);
    EXPECT_GT(rig->currentTubeOffset.y, 0) << "raising the tube is always free";

    s.gui->RaiseGuiEvent("Tube", 0.5f);
    s.gui->RaiseGuiEvent("Drill", 0.0f);
    rig->currentTubeOffset.y = 0;
    s.tube->SetLocalPosition({0, 13, 3});
    s.test.Step(5);
    EXPECT_LT(rig->currentDrillOffset.y, held) << "lowering the drill is always free";
}

// The drill car listens to its drill lever only; its tube and hook stay where they are.
TEST(DrillRig, TheDrillCarMovesOnlyItsDrill) {
    RigScene s;
    auto* car = s.Add<DrillCarControl>();
    s.gui->RaiseGuiEvent("Drill", 0.0f);
    s.gui->RaiseGuiEvent("Tube", 1.0f);
    s.gui->RaiseGuiEvent("Hook", 1.0f);
    s.test.Step(10);
    EXPECT_LT(car->currentDrillOffset.y, 0);
    EXPECT_EQ(car->tubeManipulatorState, ManipulatorState::Zero);
    EXPECT_FLOAT_EQ(s.tube->localPosition().y, 13);
    EXPECT_FLOAT_EQ(s.hook->localPosition().y, 12);

    // A destroyed rig hears no more lever events.
    platform::Destroy(s.rig.root);
    s.test.Step();
    s.gui->RaiseGuiEvent("Drill", 1.0f);
    s.test.Step();
}

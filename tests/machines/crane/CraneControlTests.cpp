#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/crane/CraneAutoController.h"
#include "machines/crane/CraneTowerControl.h"
#include "machines/crane/LineRenderersControl.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/RopeJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using machine_tests::Child;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

float Yaw(const Transform* t) { return machine_tests::Signed(t->localEulerAngles().y); }

/// A tower crane: tower, a carriage on the jib and the hook below it, the cable on the root.
struct TowerRig {
    MachineRig machine{CarType::CraneTower};
    CraneTowerControl* crane = nullptr;
    Transform* carriage = nullptr;
    Transform* hook = nullptr;
    platform::LineRenderer* cable = nullptr;

    TowerRig() {
        Transform* jib = Child("Jib", machine.tower, {0, 40, 0});
        carriage = Child("Carriage", jib, {0, 0, 10});
        hook = Child("Hook", carriage, {0, -2, 0});
        cable = machine.root->AddComponent<platform::LineRenderer>();
        crane = machine.root->AddComponent<CraneTowerControl>();
        crane->towerModel = machine.tower;
        crane->hookBase = carriage;
        crane->hook = hook;
        crane->CraneTowerRotateAxis = "TowerTurn";
        crane->HookBaseEventTag = "Carriage";
        crane->HookEventTag = "Hoist";
        crane->hydraulicSound = machine.sound;
        machine.Activate();
    }
};

/// A truck crane: superstructure, boom, three sections, hoist and regulator.
struct TruckCraneRig {
    MachineRig machine{CarType::CraneAuto};
    CraneAutoController* crane = nullptr;
    Transform *boom, *second, *third, *fourth, *hook, *hookBase, *regulator;

    explicit TruckCraneRig(bool activate = true) {
        boom = Child("Boom", machine.tower, {0, 3, 0});
        second = Child("Second", boom, {1, 0, 0});
        third = Child("Third", second, {1, 0, 0});
        fourth = Child("Fourth", third, {1, 0, 0});
        hookBase = Child("Sheave", fourth, {8, 0, 0});
        hook = Child("Hook", hookBase, {0, -1, 0});
        regulator = Child("Regulator", machine.root->transform(), {0, 0, 0});
        machine.root->AddComponent<platform::LineRenderer>();
        crane = machine.root->AddComponent<CraneAutoController>();
        crane->basePart = machine.tower;
        crane->partFirst = boom;
        crane->partSecond = second;
        crane->partThird = third;
        crane->partFourth = fourth;
        crane->hook = hook;
        crane->hookBase = hookBase;
        crane->regulator = regulator;
        crane->partFisrtEvent = "Boom";
        crane->partSecondEvent = "Telescope";
        crane->partThirdEvent = "Hoist";
        if (activate) machine.Activate();
    }
};

} // namespace

// The tower turns at one rate for any stick value past ±0.01 and not at all up to it; turning
// asks for the slewing noise, which plays once without restarting every frame.
TEST(CraneTowerControl, StickTurnsTheTowerPastTheDeadZoneAtOneRate) {
    struct Case {
        float stick;
        float turn; // degrees per frame
    };
    const float full = 20 * kFrame;
    for (Case c : {Case{0, 0}, Case{0.01f, 0}, Case{-0.01f, 0}, Case{0.011f, full},
                   Case{-0.011f, -full}, Case{1, full}, Case{-0.5f, -full}}) {
        SCOPED_TRACE(c.stick);
        TestWorld test;
        TowerRig rig;
        test.Step();
        MachineRig::Stick("TowerTurn", c.stick);
        test.Step(5);
        EXPECT_NEAR(Yaw(rig.machine.tower), 5 * c.turn, 1e-3f);
        EXPECT_EQ(rig.machine.sound->isPlaying(), c.turn != 0);
        if (c.turn != 0) // the loop runs on instead of starting over every frame
            EXPECT_GT(rig.machine.sound->time(), 2.5f * kFrame);
    }
}

// Levers drive the carriage and the hook through their GUI events: 0.4 and 0.6 hold still,
// past them each moves at its speed, stops at its limits measured from its start, and
// releasing the lever stops it.
TEST(CraneTowerControl, LeversMoveCarriageAndHookWithinTheirLimits) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    TowerRig rig;
    rig.crane->HOOK_BASE_MIN_OFFSET = -4;
    rig.crane->HOOK_BASE_MAX_OFFSET = 6;
    rig.crane->HOOK_MIN_OFFSET = -30;
    rig.crane->HOOK_MAX_OFFSET = 1;
    rig.crane->HOOK_BASE_SPEED = 4;
    rig.crane->HOOK_SPEED = 5;
    test.Step();
    for (float still : {0.4f, 0.6f, 0.5f}) {
        gui->RaiseGuiEvent("Carriage", still);
        gui->RaiseGuiEvent("Hoist", still);
        test.Step(3);
    }
    EXPECT_EQ(rig.carriage->localPosition(), Vector3(0, 0, 10));
    EXPECT_EQ(rig.hook->localPosition(), Vector3(0, -2, 0));

    gui->RaiseGuiEvent("Carriage", 0.61f);
    gui->RaiseGuiEvent("Hoist", 0.39f);
    test.Step(10);
    EXPECT_NEAR(rig.carriage->localPosition().z, 10 + 10 * 4 * kFrame, 1e-4f);
    EXPECT_NEAR(rig.hook->localPosition().y, -2 - 10 * 5 * kFrame, 1e-4f);
    test.Step(400);
    EXPECT_FLOAT_EQ(rig.carriage->localPosition().z, 16);
    EXPECT_FLOAT_EQ(rig.hook->localPosition().y, -32);
    EXPECT_FALSE(rig.machine.sound->isPlaying()) << "only the tower's turn makes the noise";

    gui->RaiseGuiEvent("Carriage", 0);
    gui->RaiseGuiEvent("Hoist", 1);
    test.Step(400);
    EXPECT_FLOAT_EQ(rig.carriage->localPosition().z, 6);
    EXPECT_FLOAT_EQ(rig.hook->localPosition().y, -1);
    gui->RaiseGuiEvent("Carriage", 0.5f);
    gui->RaiseGuiEvent("Hoist", 0.5f);
    rig.crane->MoveHookBase(1);
    test.Step(10);
    EXPECT_FLOAT_EQ(rig.carriage->localPosition().z, 7) << "released levers hold still";

    // A destroyed crane leaves the screen manager: later lever events reach nothing.
    platform::Destroy(rig.machine.root);
    test.Step();
    gui->RaiseGuiEvent("Carriage", 1);
    test.Step();
}

// The cable is drawn on the first frame and follows the crane's own moves; a crane carried
// by something else without input keeps the line it had.
TEST(CraneTowerControl, CableIsRedrawnOnlyWithInput) {
    TestWorld test;
    TowerRig rig;
    test.Step();
    ASSERT_EQ(rig.cable->positionCount(), 2);
    EXPECT_EQ(rig.cable->GetPosition(0), Vector3(0, 40, 10));
    EXPECT_EQ(rig.cable->GetPosition(1), Vector3(0, 38, 10));

    rig.machine.root->transform()->SetPosition({5, 0, 0}); // carried away
    test.Step(3);
    EXPECT_EQ(rig.cable->GetPosition(0), Vector3(0, 40, 10)) << "not redrawn without input";

    MachineRig::Stick("TowerTurn", 0.02f);
    test.Step();
    EXPECT_NEAR(rig.cable->GetPosition(1).y, 38, 1e-4f);
    EXPECT_GT(rig.cable->GetPosition(1).x, 5) << "redrawn where the turned hook now is";
}

// Any non-zero stick turns the superstructure at the full rate, either way; only zero holds.
TEST(CraneAutoController, AnyStickValueTurnsTheSuperstructure) {
    const float full = 20 * kFrame;
    for (float stick : {0.0f, 0.001f, -0.001f, 1.0f, -1.0f}) {
        SCOPED_TRACE(stick);
        TestWorld test;
        TruckCraneRig rig;
        test.Step();
        MachineRig::Stick("CraneAutoHorizontal", stick);
        test.Step(5);
        const float expected = stick > 0 ? 5 * full : stick < 0 ? -5 * full : 0;
        EXPECT_NEAR(Yaw(rig.machine.tower), expected, 1e-3f);
    }
}

// The boom luffs within 0..70 degrees, and a step that would pass a limit is dropped whole:
// at 0.6 degrees a step the boom stops at 69.6 and never lands on 70.
TEST(CraneAutoController, BoomStepPastALimitIsDroppedWhole) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    TruckCraneRig rig;
    rig.crane->PART_FIRST_ROTATE_SPEED = 30; // 0.6 degrees a frame
    test.Step();
    gui->RaiseGuiEvent("Boom", 0.6f);
    test.Step(5);
    EXPECT_EQ(rig.crane->currentPartFirstAngle, 0) << "0.6 is the lever's centre band";
    gui->RaiseGuiEvent("Boom", 1);
    test.Step(300);
    EXPECT_NEAR(rig.crane->currentPartFirstAngle, 69.6f, 1e-3f);
    EXPECT_NEAR(MachineRig::ZAngle(rig.boom), 69.6f, 1e-2f);
    EXPECT_GT(rig.hookBase->position().y, 8) << "raising the boom lifts its tip";
    gui->RaiseGuiEvent("Boom", 0.2f);
    test.Step(300);
    EXPECT_GE(rig.crane->currentPartFirstAngle, 0);
    EXPECT_LT(rig.crane->currentPartFirstAngle, 0.6f);
}

// The three sections move together by the same step but each stops at its own limit: 5.5 for
// the first, 6.5 for the other two; retracting brings all back to 0.
TEST(CraneAutoController, TelescopicSectionsStopAtTheirOwnLimits) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    TruckCraneRig rig;
    test.Step();
    gui->RaiseGuiEvent("Telescope", 0.9f);
    test.Step(10);
    EXPECT_NEAR(rig.second->localPosition().x, 1 + 10 * 3 * kFrame, 1e-4f);
    EXPECT_NEAR(rig.fourth->localPosition().x, 1 + 10 * 3 * kFrame, 1e-4f);
    test.Step(200);
    EXPECT_FLOAT_EQ(rig.crane->currentPartSecondOffset.x, 5.5f);
    EXPECT_FLOAT_EQ(rig.crane->currentPartThirdOffset.x, 6.5f);
    EXPECT_FLOAT_EQ(rig.crane->currentPartFourthOffset.x, 6.5f);
    EXPECT_FLOAT_EQ(rig.second->localPosition().x, 6.5f);
    EXPECT_FLOAT_EQ(rig.third->localPosition().x, 7.5f);
    gui->RaiseGuiEvent("Telescope", 0.1f);
    test.Step(200);
    for (Transform* section : {rig.second, rig.third, rig.fourth})
        EXPECT_FLOAT_EQ(section->localPosition().x, 1);
}

// Lowering stops while the hook is within 0.3 of the regulator's height; raising always works
// and away from the regulator the hook goes down to its own limit.
TEST(CraneAutoController, HookIsNotLoweredWithinTheRegulatorBand) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    TruckCraneRig rig;
    rig.regulator->SetLocalPosition({0, 0.5f, 0}); // hook starts at 2
    test.Step();
    gui->RaiseGuiEvent("Hoist", 0.0f);
    test.Step(100);
    const float lowest = rig.hook->position().y;
    EXPECT_LE(std::fabs(lowest - 0.5f), 0.3f);
    EXPECT_GT(std::fabs(lowest - 0.5f), 0.3f - 3 * kFrame) << "stopped at the band's edge";
    EXPECT_GT(rig.crane->currentHookOffset.y, -10) << "the regulator, not the limit, stopped it";
    gui->RaiseGuiEvent("Hoist", 1.0f);
    test.Step(5);
    EXPECT_NEAR(rig.hook->position().y, lowest + 5 * 3 * kFrame, 1e-4f) << "raising always works";
    test.Step(200);
    EXPECT_FLOAT_EQ(rig.crane->currentHookOffset.y, 0) << "raising stops at its limit";
    rig.regulator->SetLocalPosition({0, -30, 0});
    gui->RaiseGuiEvent("Hoist", 0.0f);
    test.Step(300);
    EXPECT_FLOAT_EQ(rig.crane->currentHookOffset.y, -10) << "far from the regulator: the limit";
}

// A physical hook leaves the crane for the car controller where it hangs, swings on its rope
// (lowering the hook pays the rope out), the cable runs to it, and it goes with the crane.
TEST(CraneAutoController, PhysicalHookHangsOnTheHoistAndGoesWithTheCrane) {
    TestWorld test;
    auto* gui = test.Make<GUIController>("GUIController");
    auto* cars = test.Make<CarController>("CarController");
    TruckCraneRig rig(false);
    rig.machine.body->isKinematic = true;
    GameObject* ball = GameObject::Create("Ball", rig.machine.root->transform());
    ball->transform()->SetPosition(rig.hookBase->position() + Vector3(0, -4.5f, 0));
    ball->AddComponent<platform::SphereCollider>()->radius = 0.5f;
    ball->AddComponent<platform::Rigidbody>()->mass = 2000;
    auto* rope = ball->AddComponent<platform::RopeJoint>();
    rope->anchor = rig.hookBase;
    rope->hangPoint = {0, 0.5f, 0};
    rig.crane->physicHook = ball;
    rig.machine.Activate();
    test.Step();
    EXPECT_EQ(ball->transform()->parent(), cars->transform());
    EXPECT_NEAR(ball->transform()->position().y, 3 - 4.5f, 1e-4f) << "stays where it hangs";
    EXPECT_NEAR(rope->length, 4, 1e-4f);

    gui->RaiseGuiEvent("Hoist", 0.0f);
    test.Step(20);
    EXPECT_NEAR(rope->length, 4 + 20 * 3 * kFrame, 1e-3f) << "the rope is paid out";
    gui->RaiseGuiEvent("Hoist", 0.5f);
    test.Simulate(1);
    EXPECT_NEAR(rope->CurrentLength(), rope->length, 0.02f);
    auto* cable = rig.machine.root->GetComponent<platform::LineRenderer>();
    EXPECT_EQ(cable->GetPosition(1), rope->WorldHangPoint()) << "the cable runs to the load";

    MachineRig::Stick("CraneAutoHorizontal", 1);
    test.Simulate(1);
    EXPECT_GT(ball->GetComponent<platform::Rigidbody>()->velocity().magnitude(), 0.5f)
        << "the load is carried round by its rope";

    platform::Ref<GameObject> held = ball;
    platform::Destroy(rig.machine.root);
    test.Step(2);
    EXPECT_FALSE(held) << "destroyed with the crane";
}

// Lines kept between pairs of anchors: ParseTransforms finds every object whose name holds
// the pattern and ties its line to the first two objects below it; one with a single object
// below is left out with a warning. The lines follow their anchors every frame.
TEST(LineRenderersControl, ParsedLinesFollowTheirAnchors) {
    TestWorld test;
    GameObject* root = GameObject::Create("Rig");
    auto* control = root->AddComponent<LineRenderersControl>();
    Transform* guy = Child("GuyPlane", root->transform());
    guy->gameObject()->AddComponent<platform::LineRenderer>();
    Transform* top = Child("Top", guy, {0, 10, 0});
    Child("TopMarker", top, {0, 1, 0}); // below the first anchor: the second in order
    Child("Ground", guy, {6, 0, 0});
    Transform* lone = Child("PlaneLone", root->transform());
    Child("Only", lone);
    Child("Unrelated", root->transform());
    control->ParseTransforms();
    ASSERT_EQ(control->lineList.size(), 1u);
    EXPECT_EQ(control->lineList[0].startAnchor.get(), top);
    EXPECT_EQ(control->lineList[0].endAnchor->gameObject()->name, "TopMarker");
    EXPECT_TRUE(TestWorld::Logged(
        platform::LogLevel::Warning,
        "LineRenderersControl Rig: PlaneLone needs two objects below it to anchor its line"));

    test.Step();
    auto* line = guy->gameObject()->GetComponent<platform::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 10, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 11, 0));
    root->transform()->SetPosition({2, 0, 0});
    test.Step();
    EXPECT_EQ(line->GetPosition(0), Vector3(2, 10, 0));
}

#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/girder_launcher/SLJ900Controller.h"
#include "platform/core/Instantiate.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using machine_tests::Child;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

/// A launcher: the first binder amidships, the second `spread` ahead of it, the
/// span elevator `spanHeight` above the origin. Its levers answer to GUI events.
struct LauncherRig {
    TestWorld test;
    GUIController* gui = test.Make<GUIController>("GUIController");
    MachineRig machine{CarType::SLJ900};
    SLJ900Controller* launcher = nullptr;
    Transform *first, *second, *span;

    explicit LauncherRig(float spread = 10, float spanHeight = 0.5f, float frame = kFrame,
                         float heading = 0)
        : test(frame) {
        machine.root->transform()->SetEulerAngles({0, heading, 0});
        first = Child("BinderFirst", machine.root->transform(), {0, 5, 0});
        second = Child("BinderSecond", machine.root->transform(), {0, 5, spread});
        span = Child("SpanElevator", machine.root->transform(), {0, spanHeight, 0});
        launcher = machine.root->AddComponent<SLJ900Controller>();
        launcher->binderFirst = first;
        launcher->binderSecond = second;
        launcher->spanElevator = span;
        launcher->hydraulicSound = machine.sound;
        launcher->MoveChasisEvent = "Chassis";
        launcher->BinderFirstEvent = "First";
        launcher->BinderSecondEvent = "Second";
        launcher->SpanElevatorEvent = "Span";
        machine.Activate();
        test.Step();
    }
    /// Both slots as the column locks would leave them, then one frame for the locks.
    void Touch(bool firstHolds, bool secondHolds) {
        launcher->isTouching = {firstHolds, secondHolds};
        test.Step();
    }
    float Z() const { return machine.root->transform()->position().z; }
};

} // namespace

// The walk: the chassis slides only while the first binder alone holds; with none holding
// (the wrong sequence) or both, the chassis lever does nothing. The first binder stays on its
// column while the chassis slides, and the body is anchored while it holds.
TEST(SLJ900Controller, ChassisSlidesOnlyWhileTheFirstBinderAloneHolds) {
    LauncherRig rig;
    rig.gui->RaiseGuiEvent("Chassis", 1);
    rig.test.Step(10);
    EXPECT_EQ(rig.Z(), 0) << "no binder holds: the chassis stays";
    EXPECT_FALSE(rig.machine.body->isKinematic);
    EXPECT_FALSE(rig.machine.sound->isPlaying());

    rig.Touch(false, true); // only the second: still refused
    rig.test.Step(5);
    EXPECT_EQ(rig.Z(), 0);
    EXPECT_FALSE(rig.machine.body->isKinematic);

    rig.launcher->ResetTouching();
    rig.Touch(true, false);
    const Vector3 column = rig.first->position();
    EXPECT_TRUE(rig.machine.body->isKinematic);
    EXPECT_EQ(rig.first->parent(), nullptr) << "the binder stands apart on its column";
    rig.test.Step(10);
    EXPECT_NEAR(rig.Z(), 10 * 20 * kFrame, 1e-3f) << "translationSpeed m/s forward";
    EXPECT_EQ(rig.first->position(), column);
    EXPECT_TRUE(rig.machine.sound->isPlaying());

    rig.gui->RaiseGuiEvent("Chassis", 0);
    rig.test.Step(5);
    EXPECT_NEAR(rig.Z(), 5 * 20 * kFrame, 1e-3f);

    // Let go while sliding: the body is simulated again and stays where it was let go
    // instead of gliding on at the slide's speed.
    rig.launcher->isTouching = {false, false};
    rig.test.Step();
    const float released = rig.Z();
    rig.gui->RaiseGuiEvent("Chassis", 0.5f);
    rig.test.Step(10);
    EXPECT_FALSE(rig.machine.body->isKinematic);
    EXPECT_NEAR(rig.Z(), released, 0.05f);
    EXPECT_NEAR(rig.machine.body->velocity().magnitude(), 0, 1e-3f);

    rig.first->SetRotation(Quaternion(0, 0, 0, 1));
    rig.Touch(true, true); // both hold: the chassis stays, the span may move
    const float held = rig.Z();
    rig.test.Step(5);
    EXPECT_EQ(rig.Z(), held);
    EXPECT_TRUE(rig.launcher->isBridgeTranslateAvailable);
    EXPECT_FALSE(rig.launcher->isTranslateAvailable);
}

// The chassis range of the binders' spread is inclusive at both ends; the last step may pass
// it. The spread is measured along the launcher's heading, not a world axis.
TEST(SLJ900Controller, ChassisRangeIsInclusiveAlongTheHeading) {
    struct Case {
        float heading;
        float spread;
        float lever;
        float moved; // per frame
    };
    const float step = 20 * kFrame;
    for (Case c : {Case{0, 30, 1, step}, Case{0, 30.01f, 1, 0}, Case{0, 0.5f, 0, -step},
                   Case{0, 0.49f, 0, 0}, Case{0, 10, 0.5f, 0}, Case{90, 29.9f, 1, step},
                   Case{90, 30.1f, 1, 0}, Case{-135, 0.6f, 0, -step}, Case{-135, 0.4f, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.spread << " " << c.lever);
        LauncherRig rig(c.spread, 0.5f, kFrame, c.heading);
        rig.Touch(true, false);
        Transform* chassis = rig.machine.root->transform();
        const Vector3 start = chassis->position();
        rig.gui->RaiseGuiEvent("Chassis", c.lever);
        rig.test.Step();
        EXPECT_NEAR(Vector3::Dot(chassis->position() - start, chassis->forward()), c.moved, 1e-4f);
        rig.test.Step(3);
        if (c.moved != 0) // past the bound now: no further step
            EXPECT_NEAR((chassis->position() - start).magnitude(), step, 1e-4f);
    }
}

// The span elevator moves only while both binders hold, within an inclusive height range.
TEST(SLJ900Controller, SpanElevatorMovesWhileBothHoldWithinInclusiveRange) {
    const float step = 20 * kFrame / 60; // per frame at the tuning rate
    struct Case {
        float height;
        float lever;
        bool both;
        float moved;
    };
    for (Case c : {Case{1.52f, 1, true, step}, Case{1.53f, 1, true, 0}, Case{0.1f, 0, true, -step},
                   Case{0.09f, 0, true, 0}, Case{0.5f, 1, false, 0}, Case{0.5f, 0.6f, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.lever << " " << c.both);
        LauncherRig rig(10, c.height);
        rig.Touch(true, c.both);
        rig.gui->RaiseGuiEvent("Span", c.lever);
        rig.test.Step();
        EXPECT_NEAR(rig.span->position().y - c.height, c.moved, 1e-5f);
        EXPECT_EQ(rig.Z(), 0);
    }
}

// Binders turn within their ranges (first -0.7..0, second 0..0.6, quaternion x); a binder
// turned exactly 0.1 off its rest still holds, one turned further lets go, and the anchor it
// gave lasts to the end of that frame. Lifting the first binder puts it back on the chassis.
TEST(SLJ900Controller, BindersTurnWithinRangesAndLetGoPastATenth) {
    LauncherRig rig;
    rig.gui->RaiseGuiEvent("First", 1);
    rig.gui->RaiseGuiEvent("Second", 0);
    rig.test.Step(2000);
    EXPECT_NEAR(rig.first->localRotation().x, -0.7f, 1e-3f);
    EXPECT_NEAR(rig.second->localRotation().x, 0.6f, 1e-3f);
    rig.gui->RaiseGuiEvent("First", 0);
    rig.gui->RaiseGuiEvent("Second", 1);
    rig.test.Step(2000);
    EXPECT_NEAR(rig.first->localRotation().x, 0, 1e-4f);
    EXPECT_NEAR(rig.second->localRotation().x, 0, 1e-4f);
    rig.gui->RaiseGuiEvent("First", 0.5f);
    rig.gui->RaiseGuiEvent("Second", 0.5f);

    for (float x : {0.1f, -0.1f}) {
        SCOPED_TRACE(x);
        rig.first->SetLocalRotation(Quaternion(x, 0, 0, std::sqrt(1 - x * x)));
        rig.second->SetLocalRotation(Quaternion(x, 0, 0, std::sqrt(1 - x * x)));
        ASSERT_LE(std::fabs(rig.first->localRotation().x), 0.1f);
        rig.Touch(true, true);
        rig.test.Step(3);
        EXPECT_EQ(rig.launcher->isTouching, (std::array<bool, 2>{true, true}));
    }

    // Lift the first binder past the tenth: released in the frame it passes, anchored until
    // the frame after.
    Transform* chassis = rig.machine.root->transform();
    rig.first->SetLocalRotation(Quaternion(0, 0, 0, 1)); // world rest; it has no parent now
    rig.first->SetRotation(chassis->rotation() * Quaternion(-0.11f, 0, 0, std::sqrt(1 - 0.0121f)));
    rig.test.Step();
    EXPECT_FALSE(rig.launcher->isTouching[0]);
    EXPECT_TRUE(rig.machine.body->isKinematic) << "released this frame, anchored until the next";
    rig.test.Step();
    EXPECT_FALSE(rig.machine.body->isKinematic);
    EXPECT_EQ(rig.first->parent(), chassis);
    EXPECT_FALSE(rig.launcher->isBridgeTranslateAvailable);
}

// The binders and the span elevator move as fast per second at any frame rate, as the
// chassis does.
TEST(SLJ900Controller, PartsMoveAtTheSameRateAtAnyFrameRate) {
    float turned[2], lifted[2], slid[2];
    int i = 0;
    for (float frame : {1 / 30.0f, 1 / 120.0f}) {
        LauncherRig rig(10, 0.2f, frame);
        rig.Touch(true, true);
        rig.gui->RaiseGuiEvent("Span", 1);
        rig.test.Simulate(1);
        lifted[i] = rig.span->position().y;
        rig.gui->RaiseGuiEvent("Span", 0.5f);
        rig.gui->RaiseGuiEvent("Second", 1); // toward its rest: it stays on its column
        rig.gui->RaiseGuiEvent("First", 1);
        rig.test.Simulate(1);
        turned[i] = rig.first->localRotation().x;
        rig.gui->RaiseGuiEvent("First", 0.5f);
        rig.launcher->isTouching = {true, false};
        rig.first->SetRotation(Quaternion(0, 0, 0, 1)); // back on its column, at rest
        rig.gui->RaiseGuiEvent("Chassis", 1);
        rig.test.Step();
        const float z = rig.Z();
        rig.test.Simulate(0.5f);
        slid[i] = rig.Z() - z;
        ++i;
    }
    EXPECT_NEAR(turned[0], turned[1], 0.01f);
    EXPECT_LT(turned[0], -0.25f);
    EXPECT_NEAR(lifted[0], lifted[1], 0.01f);
    EXPECT_NEAR(lifted[0], 0.2f + 20.0f / 60, 0.02f);
    EXPECT_NEAR(slid[0], slid[1], 0.1f);
    EXPECT_NEAR(slid[0], 10, 0.2f);
}

// The driver cannot turn the launcher; and a first binder standing on its column goes with
// the launcher when the launcher is removed.
TEST(SLJ900Controller, CannotTurnAndTakesItsStandingBinderAlong) {
    TestWorld test;
    MachineRig machine{CarType::SLJ900};
    auto* drive = machine.root->AddComponent<VehiclePhysics>();
    auto* launcher = machine.root->AddComponent<SLJ900Controller>();
    Transform* binder = Child("BinderFirst", machine.root->transform());
    launcher->binderFirst = binder;
    machine.Activate();
    test.Step();
    EXPECT_TRUE(drive->excavatorRotateDisable);
    launcher->isTouching[0] = true;
    test.Step();
    ASSERT_EQ(binder->parent(), nullptr);
    platform::Ref<GameObject> standing = binder->gameObject();
    platform::Destroy(machine.root);
    test.Step();
    EXPECT_FALSE(standing);
}

#include "machines/MachineRig.h"
#include "machines/loader/FrontalLoaderControl.h"
#include "materials/scoops/FrontalLoaderScoop.h"
#include "platform/math/Quaternion.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using machine_tests::MachineRig;
using platform::Quaternion;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

/// A loader on the rig: its boom is the arm, the bucket carries the scoop; sticks "Arm" and
/// "Bucket". The arm starts yawed, so that a wrong order of the start and the turn shows.
struct Loader {
    MachineRig rig{CarType::LoaderL550};
    FrontalLoaderControl* control = nullptr;
    FrontalLoaderScoop* scoop = nullptr;
    Quaternion armStart = Quaternion::Euler(0, 30, 0);

    Loader() {
        rig.boom->SetLocalRotation(armStart);
        scoop = rig.bucket->gameObject()->AddComponent<FrontalLoaderScoop>();
        control = rig.root->AddComponent<FrontalLoaderControl>();
        control->arm = rig.boom;
        control->scoop = scoop;
        control->armAxisName = "Arm";
        control->scoopAxisName = "Bucket";
        rig.Activate();
    }
};

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

} // namespace

// Deflections of 0.6 or less either way move nothing; past that both parts turn at their
// fixed speed whatever the deflection.
TEST(FrontalLoaderControl, SticksPastTheEpsilonTurnAtAFixedSpeed) {
    struct Case {
        float stick, armStep, scoopStep;
    } cases[] = {{0.6f, 0, 0},    {-0.6f, 0, 0},  {0.3f, 0, 0},
                 {0.61f, 10, 20}, {1.0f, 10, 20}, {-0.61f, 0, -20}, // arm already at 0
                 {-1.0f, 0, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        TestWorld test(kFrame);
        Loader loader;
        MachineRig::Stick("Arm", c.stick);
        MachineRig::Stick("Bucket", c.stick);
        test.Step(50);
        EXPECT_NEAR(loader.control->currentArmAngle, c.armStep, 1e-3f);
        EXPECT_NEAR(loader.control->currentScoopAngle, c.scoopStep, 1e-3f);
    }
}

// An arm at 69 degrees held up reaches exactly 70 and stays; the bucket stops at 40 and at
// -110; each pose is the start rotation followed by the turn about local x.
TEST(FrontalLoaderControl, PartsStopExactlyAtTheirLimits) {
    TestWorld test(kFrame);
    Loader loader;
    test.Step();
    loader.control->RotateMainArm(69);
    MachineRig::Stick("Arm", 1);
    MachineRig::Stick("Bucket", 1);
    test.Step(200);
    EXPECT_FLOAT_EQ(loader.control->currentArmAngle, FrontalLoaderControl::ARM_ANGLE_MAX);
    EXPECT_FLOAT_EQ(loader.control->currentScoopAngle, FrontalLoaderControl::SCOOP_ANGLE_MAX);
    Quaternion expected = loader.armStart * Quaternion::AngleAxis(-70, Vector3(1, 0, 0));
    EXPECT_LT(AngleBetween(loader.rig.boom->localRotation(), expected), 0.05f);
    EXPECT_LT(AngleBetween(loader.rig.bucket->localRotation(),
                           Quaternion::AngleAxis(-40, Vector3(1, 0, 0))),
              0.05f);

    MachineRig::Stick("Arm", -1);
    MachineRig::Stick("Bucket", -1);
    test.Step(500);
    EXPECT_FLOAT_EQ(loader.control->currentArmAngle, FrontalLoaderControl::ARM_ANGLE_MIN);
    EXPECT_FLOAT_EQ(loader.control->currentScoopAngle, FrontalLoaderControl::SCOOP_ANGLE_MIN);
    EXPECT_LT(AngleBetween(loader.rig.boom->localRotation(), loader.armStart), 0.05f);
}

// Curling the bucket back past 35 degrees from level is the scoop's pick-up movement and
// tipping it forward past 30 its dumping movement; neither holds in between.
TEST(FrontalLoaderControl, BucketRangeSpansTheScoopsThresholds) {
    struct Case {
        float angle;
        bool receive, give;
    } cases[] = {{0, false, false},   {34, false, false}, {36, true, false},  {40, true, false},
                 {-29, false, false}, {-31, false, true}, {-110, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TestWorld test(kFrame);
        Loader loader;
        test.Step();
        loader.control->RotateScoop(c.angle);
        EXPECT_EQ(loader.scoop->CheckForReceiveContent(), c.receive);
        EXPECT_EQ(loader.scoop->CheckForGiveContent(), c.give);
    }
}

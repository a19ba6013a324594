#include "machines/MachineRig.h"
#include "machines/excavator/ExcavatorController.h"
#include "machines/excavator/QuarryExcavatorController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using machine_tests::MachineRig;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

/// An excavator-type controller wired to the rig: boom, arm and bucket on the sticks "Boom",
/// "Arm" and "Bucket".
template <class C> C* AddDigger(MachineRig& rig) {
    auto* digger = rig.root->AddComponent<C>();
    digger->holeArm = rig.boom;
    digger->smallArm = rig.arm;
    digger->scoop = rig.bucket;
    digger->tower = rig.tower;
    digger->leftTrack = rig.leftBelt;
    digger->rightTrack = rig.rightBelt;
    digger->armInputAxis = "Boom";
    digger->smallArmInputAxis = "Arm";
    digger->scoopInputAxis = "Bucket";
    digger->hydraulicSound = rig.sound;
    return digger;
}

float Yaw(const platform::Transform* t) { return t->localEulerAngles().y; }

} // namespace

// While the machine rolls along its heading, forwards or backwards, no stick moves anything,
// the belts run, and the hydraulic noise stops in the first rolling frame while the
// remembered status stays on.
TEST(ExcavatorController, RollingAlongTheHeadingIgnoresTheSticksAndStopsTheSoundAtOnce) {
    for (Vector3 velocity : {Vector3(0, 0, 2), Vector3(0, 0, -2)}) {
        SCOPED_TRACE(velocity.z);
        TestWorld test;
        MachineRig rig;
        auto* excavator = AddDigger<ExcavatorController>(rig);
        rig.Activate();
        MachineRig::Stick("Boom", 1);
        MachineRig::Stick("ExcavatorHorizontal", 1);
        test.Step(3);
        ASSERT_TRUE(rig.sound->isPlaying());
        ASSERT_GT(MachineRig::ZAngle(rig.boom), 1.0f);

        float boom = MachineRig::ZAngle(rig.boom);
        float yaw = Yaw(rig.tower);
        rig.body->SetVelocity(velocity);
        test.Step(1);
        EXPECT_FALSE(rig.sound->isPlaying()) << "stopped in the first rolling frame";
        EXPECT_TRUE(excavator->currentHydraulicStatus) << "the status is left as it was";
        test.Step(9);
        EXPECT_FLOAT_EQ(MachineRig::ZAngle(rig.boom), boom);
        EXPECT_FLOAT_EQ(Yaw(rig.tower), yaw);
        EXPECT_FALSE(rig.sound->isPlaying());
        // Speed 2 along the heading: both belts run backwards in texture y by 2 per second,
        // whichever way the machine rolls.
        EXPECT_NEAR(rig.leftBelt->material.mainTextureOffset.y, -2 * 10 * kFrame, 1e-3f);
        EXPECT_NEAR(rig.rightBelt->material.mainTextureOffset.y, -2 * 10 * kFrame, 1e-3f);
    }
}

// A machine pushed sideways is not driving: the sticks work and the belts stay still.
TEST(ExcavatorController, SidewaysMotionIsNotDriving) {
    TestWorld test;
    MachineRig rig;
    AddDigger<ExcavatorController>(rig);
    rig.Activate();
    rig.body->SetVelocity({2, 0, 0});
    MachineRig::Stick("Boom", 1);
    test.Step(5);
    EXPECT_NEAR(MachineRig::ZAngle(rig.boom), 5 * 20 * kFrame, 1e-3f);
    EXPECT_TRUE(rig.sound->isPlaying());
    EXPECT_EQ(rig.leftBelt->material.mainTextureOffset.y, 0);
    EXPECT_EQ(rig.rightBelt->material.mainTextureOffset.y, 0);
}

// After driving, the status still says "on" while the source is silent, so a joint moved in
// the first still frames does not restart the sound; a frame without movement clears the
// status, and only the next movement starts it.
TEST(ExcavatorController, AfterDrivingTheSoundStartsOnlyOnceAStillFrameClearedTheStatus) {
    TestWorld test;
    MachineRig rig;
    auto* excavator = AddDigger<ExcavatorController>(rig);
    rig.Activate();
    MachineRig::Stick("Boom", 1);
    test.Step(2);
    ASSERT_TRUE(rig.sound->isPlaying());
    rig.body->SetVelocity({0, 0, 1});
    test.Step(2);
    ASSERT_FALSE(rig.sound->isPlaying());

    rig.body->SetVelocity({0, 0, 0});
    float boom = MachineRig::ZAngle(rig.boom);
    test.Step(1);
    EXPECT_GT(MachineRig::ZAngle(rig.boom), boom) << "the joint moves";
    EXPECT_FALSE(rig.sound->isPlaying()) << "but makes no sound";
    test.Step(5);
    EXPECT_FALSE(rig.sound->isPlaying()) << "not while the joint keeps moving either";

    MachineRig::Stick("Boom", 0);
    test.Step(1);
    EXPECT_FALSE(excavator->currentHydraulicStatus);
    MachineRig::Stick("Boom", 1);
    test.Step(1);
    EXPECT_TRUE(rig.sound->isPlaying());
    EXPECT_TRUE(excavator->currentHydraulicStatus);
}

// The limit is tested before the step: a joint at its limit stays, a joint half a step short
// of it takes one whole step past it and then stays. The boom steps 0.4 degrees a frame, the
// bucket 1 degree.
TEST(ExcavatorController, JointsTestTheirLimitBeforeTheStep) {
    struct Case {
        const char* name;
        bool bucket;       // the bucket (speedOfScoop) rather than the boom (speedOfArm)
        float stick;       // +1 towards the maximum, -1 towards the minimum
        float shortOfIt;   // the limit lies this far beyond the start, in the stick's direction
        float expectMoved; // total movement after 10 frames, in the stick's direction
    };
    const Case cases[] = {
        {"boom at its maximum", false, 1, 0, 0},
        {"boom half a step below its maximum", false, 1, 0.2f, 0.4f},
        {"bucket at its minimum", true, -1, 0, 0},
        {"bucket half a step above its minimum", true, -1, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld test;
        MachineRig rig;
        auto* excavator = AddDigger<ExcavatorController>(rig);
        rig.Activate();
        test.Step(1); // limit references taken with every joint at rest: all 0
        ASSERT_EQ(excavator->initialHoleArmAngle, 0);
        ASSERT_EQ(excavator->initialScoopAngle, 0);

        platform::Transform* joint = c.bucket ? rig.bucket : rig.boom;
        joint->SetLocalEulerAngles({0, 0, c.stick > 0 ? 40.0f : -40.0f});
        float start = MachineRig::ZAngle(joint); // as the controller reads it
        float limit = start + c.stick * c.shortOfIt;
        if (c.bucket)
            (c.stick > 0 ? excavator->scoopMaxAngle : excavator->scoopMinAngle) = limit;
        else
            (c.stick > 0 ? excavator->holeArmMaxAngle : excavator->holeArmMinAngle) = limit;

        MachineRig::Stick(c.bucket ? "Bucket" : "Boom", c.stick);
        test.Step(10);
        EXPECT_NEAR((MachineRig::ZAngle(joint) - start) * c.stick, c.expectMoved, 1e-3f);
    }
}

// Angles above 180 read as negative: a bucket at 350 degrees is at -10, inside -70..70, and
// moves both ways.
TEST(ExcavatorController, AnglesAbove180ReadAsNegative) {
    TestWorld test;
    MachineRig rig;
    AddDigger<ExcavatorController>(rig);
    rig.bucket->SetLocalEulerAngles({0, 0, 350});
    rig.Activate();
    MachineRig::Stick("Bucket", 1);
    test.Step(4);
    EXPECT_NEAR(MachineRig::ZAngle(rig.bucket), -6, 1e-3f);
    MachineRig::Stick("Bucket", -1);
    test.Step(2);
    EXPECT_NEAR(MachineRig::ZAngle(rig.bucket), -8, 1e-3f);
}

// The joints move at full speed past a dead zone of 0.6 (exclusive); the tower swings in
// proportion to the stick, with no dead zone.
TEST(ExcavatorController, JointsHaveADeadZoneButTheTowerSwingsInProportion) {
    for (float value : {0.5f, 0.6f, -0.6f, -0.3f}) {
        SCOPED_TRACE(value);
        TestWorld test;
        MachineRig rig;
        AddDigger<ExcavatorController>(rig);
        rig.Activate();
        for (const char* axis : {"Boom", "Arm", "Bucket", "ExcavatorHorizontal"})
            MachineRig::Stick(axis, value);
        test.Step(10);
        EXPECT_EQ(MachineRig::ZAngle(rig.boom), 0);
        EXPECT_EQ(MachineRig::ZAngle(rig.arm), 0);
        EXPECT_EQ(MachineRig::ZAngle(rig.bucket), 0);
        float swung = std::remainder(Yaw(rig.tower), 360.0f);
        EXPECT_NEAR(swung, value * 20 * 10 * kFrame, 1e-3f);
        EXPECT_TRUE(rig.sound->isPlaying()) << "the swing is hydraulic too";
    }
    TestWorld test;
    MachineRig rig;
    AddDigger<ExcavatorController>(rig);
    rig.Activate();
    MachineRig::Stick("Arm", 0.61f);
    test.Step(10);
    EXPECT_NEAR(MachineRig::ZAngle(rig.arm), 10 * 20 * kFrame, 1e-3f) << "full speed at 0.61";
}

// The limit references are the z components of the joints' world rotation quaternions, not
// angles: a boom tilted by 30 degrees gives sin(15°), and its limits move by that little.
// The sound status always starts off.
TEST(ExcavatorController, LimitReferencesAreQuaternionComponents) {
    TestWorld test;
    MachineRig rig;
    auto* excavator = AddDigger<ExcavatorController>(rig);
    excavator->currentHydraulicStatus = true;
    rig.tower->SetLocalEulerAngles({0, 0, 10});
    rig.boom->SetLocalEulerAngles({0, 0, 20});
    rig.Activate();
    test.Step(1);
    EXPECT_NEAR(excavator->initialHoleArmAngle, std::sin(15 * 3.14159265f / 180), 1e-5f);
    EXPECT_NEAR(excavator->initialSmallArmAngle, std::sin(15 * 3.14159265f / 180), 1e-5f);
    EXPECT_FALSE(excavator->currentHydraulicStatus);
}

// The quarry excavator drives like the excavator: rolling ignores the sticks and runs the
// belts along texture y.
TEST(QuarryExcavatorController, RollingAlongTheHeadingIgnoresTheSticks) {
    TestWorld test;
    MachineRig rig;
    AddDigger<QuarryExcavatorController>(rig);
    rig.Activate();
    rig.body->SetVelocity({0, 0, 1});
    MachineRig::Stick("Boom", 1);
    MachineRig::Stick("Arm", 1);
    test.Step(5);
    EXPECT_EQ(MachineRig::ZAngle(rig.boom), 0);
    EXPECT_EQ(rig.arm->localPosition().y, 0);
    EXPECT_NEAR(rig.leftBelt->material.mainTextureOffset.y, -5 * kFrame, 1e-3f);
    EXPECT_FALSE(rig.sound->isPlaying());
}

// The sliding arm's limits are absolute local heights, whatever height it starts at; it moves
// 0.02 a frame and keeps its local x and z.
TEST(QuarryExcavatorController, SlidingArmKeepsToAbsoluteLimits) {
    struct Case {
        float start, stick, expect; // local y, after 5 frames
        bool stillMoving;           // moved in the last frame, so the noise is on
    };
    const Case cases[] = {
        {0.9f, 1, 0.9f, false},      // above the maximum: no further up
        {0.9f, -1, 0.8f, true},      // but down
        {-0.75f, -1, -0.75f, false}, // below the minimum: no further down
        {-0.75f, 1, -0.65f, true},   // but up
        {0.79f, 1, 0.81f, false},    // one step past the maximum, then still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.stick);
        TestWorld test;
        MachineRig rig;
        auto* quarry = AddDigger<QuarryExcavatorController>(rig);
        rig.arm->SetLocalPosition({0.3f, c.start, -0.2f});
        rig.Activate();
        MachineRig::Stick("Arm", c.stick);
        test.Step(5);
        Vector3 p = rig.arm->localPosition();
        EXPECT_NEAR(p.y, c.expect, 1e-4f);
        EXPECT_FLOAT_EQ(p.x, 0.3f);
        EXPECT_FLOAT_EQ(p.z, -0.2f);
        EXPECT_FLOAT_EQ(quarry->initialSmallArmPos, c.start);
        EXPECT_EQ(rig.sound->isPlaying(), c.stillMoving);
    }
}

// The bucket's limits are -9 + (-80) to -9 + 0: from rest (0, above the top limit) it only
// goes down, to -89 (one step more at most), and back up to -9.
TEST(QuarryExcavatorController, BucketTurnsBetweenMinus89AndMinus9) {
    TestWorld test;
    MachineRig rig;
    auto* quarry = AddDigger<QuarryExcavatorController>(rig);
    rig.Activate();
    MachineRig::Stick("Bucket", 1);
    test.Step(5);
    EXPECT_EQ(MachineRig::ZAngle(rig.bucket), 0);
    EXPECT_EQ(quarry->initialScoopAngle, -9);
    MachineRig::Stick("Bucket", -1);
    test.Step(150);
    EXPECT_GE(MachineRig::ZAngle(rig.bucket), -90.01f);
    EXPECT_LE(MachineRig::ZAngle(rig.bucket), -89.0f);
    MachineRig::Stick("Bucket", 1);
    test.Step(150);
    EXPECT_GE(MachineRig::ZAngle(rig.bucket), -9.0f);
    EXPECT_LE(MachineRig::ZAngle(rig.bucket), -7.99f);
}

namespace {

// Runs the by-name checks on one excavator type (see the test below).
template <class C> void CheckOperationsByName() {
    TestWorld test;
    MachineRig rig;
    auto* digger = AddDigger<C>(rig);
    rig.Activate();
    test.Step(1);
    const platform::TypeInfo& type = digger->GetType();
    ASSERT_TRUE(type.CallMethod(*digger, "HydraulicSound", platform::Argument(true)));
    EXPECT_TRUE(rig.sound->isPlaying());
    ASSERT_TRUE(type.CallMethod(*digger, "HydraulicSound", platform::Argument(false)));
    EXPECT_FALSE(rig.sound->isPlaying());
    rig.body->SetVelocity({0, 0, 2});
    ASSERT_TRUE(type.CallMethod(*digger, "ApllyTrackOffset"));
    EXPECT_LT(rig.leftBelt->material.mainTextureOffset.y, 0) << "the belts ran one frame";
    EXPECT_LT(rig.rightBelt->material.mainTextureOffset.y, 0);
}

} // namespace

// Scene data switches the hydraulic noise and runs the belts by the operations' names; both
// excavators answer them alike, from the one shared definition.
TEST(ExcavatorOperations, BothExcavatorsAnswerTheSharedOperationsByName) {
    {
        SCOPED_TRACE("ExcavatorController");
        CheckOperationsByName<ExcavatorController>();
    }
    {
        SCOPED_TRACE("QuarryExcavatorController");
        CheckOperationsByName<QuarryExcavatorController>();
    }
}

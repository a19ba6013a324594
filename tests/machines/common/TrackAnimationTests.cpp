#include "machines/MachineRig.h"
#include "machines/bulldozer/BulldozerControl.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/TracksMachinesController.h"
#include "machines/excavator/ExcavatorController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Construction;
using machine_tests::MachineRig;
using platform::Vector2;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

enum class Member { Bulldozer, TracksX, TracksY, Excavator };

void AddMember(MachineRig& rig, Member member) {
    switch (member) {
    case Member::Bulldozer: {
        auto* dozer = rig.root->AddComponent<BulldozerControl>();
        dozer->trackMaterials = {rig.leftBelt, rig.rightBelt};
        break;
    }
    case Member::TracksX:
    case Member::TracksY: {
        auto* tracks = rig.root->AddComponent<TracksMachinesController>();
        tracks->leftTrack = rig.leftBelt;
        tracks->rightTrack = rig.rightBelt;
        tracks->isNeedX = member == Member::TracksX;
        break;
    }
    case Member::Excavator: {
        auto* excavator = rig.root->AddComponent<ExcavatorController>();
        excavator->leftTrack = rig.leftBelt;
        excavator->rightTrack = rig.rightBelt;
        break;
    }
    }
}

} // namespace

// Belt offsets per second, on the member's texture axis, for the first and the second belt.
// The run follows the body's speed (a blocked machine shows still belts) and takes the
// backward sense only while practically at rest; the turn runs the belts against each other
// in proportion to the stick, at any speed. The other texture axis never moves.
TEST(TrackAnimation, BeltsFollowTheSpeedAndRunAgainstEachOtherWhenTurning) {
    struct Case {
        const char* name;
        Member member;
        float drive, turn;
        Vector3 velocity;
        float first, second; // offset change per second
    };
    const Case cases[] = {
        {"dozer turning on the spot", Member::Bulldozer, 0, 1, {0, 0, 0}, 3, -3},
        {"dozer reversing at speed", Member::Bulldozer, -1, 0, {0, 0, -2}, 2, 2},
        {"dozer backward stick nearly at rest",
         Member::Bulldozer,
         -1,
         0,
         {0, 0, -0.02f},
         -0.02f,
         -0.02f},
        {"dozer forward stick but blocked", Member::Bulldozer, 1, 0, {0, 0, 0}, 0, 0},
        {"dozer creeping without a stick", Member::Bulldozer, 0, 0, {0, 0, 0.02f}, 0, 0},
        {"dozer half turn while driving", Member::Bulldozer, 1, 0.5f, {0, 0, 1}, 2.5f, -0.5f},
        {"tracks (x) turning on the spot", Member::TracksX, 0, 1, {0, 0, 0}, -3, 3},
        {"tracks (x) driving", Member::TracksX, 1, 0, {0, 0, 1.5f}, -1.5f, -1.5f},
        {"tracks (y) turning left while driving", Member::TracksY, 1, -1, {0, 0, 1}, 2, -4},
        {"tracks (y) backward stick nearly at rest",
         Member::TracksY,
         -1,
         0,
         {0.01f, 0, 0},
         0.01f,
         0.01f},
        {"excavator reversing at speed", Member::Excavator, -1, 0, {0, 0, -2}, -2, -2},
        {"excavator turning while rolling", Member::Excavator, 0, 1, {0, 0, 1}, -4, 2},
        {"excavator turning on the spot", Member::Excavator, 0, 1, {0, 0, 0}, 0, 0},
        {"excavator pushed sideways", Member::Excavator, 1, 0, {2, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld test;
        MachineRig rig;
        AddMember(rig, c.member);
        rig.Activate();
        rig.body->SetVelocity(c.velocity);
        MachineRig::Drive("ExcavatorMovingVertical", c.drive);
        MachineRig::Drive("ExcavatorMovingHorizontal", c.turn);
        test.Step(10);
        bool alongX = c.member == Member::Bulldozer || c.member == Member::TracksX;
        Vector2 first = rig.leftBelt->material.mainTextureOffset;
        Vector2 second = rig.rightBelt->material.mainTextureOffset;
        float seconds = 10 * kFrame;
        EXPECT_NEAR(alongX ? first.x : first.y, c.first * seconds, 1e-4f);
        EXPECT_NEAR(alongX ? second.x : second.y, c.second * seconds, 1e-4f);
        EXPECT_EQ(alongX ? first.y : first.x, 0);
        EXPECT_EQ(alongX ? second.y : second.x, 0);
    }
}

// A bulldozer template with fewer than two belts is reported once and animates what it has.
TEST(BulldozerControl, MissingBeltsAreReportedAndSkipped) {
    TestWorld test;
    MachineRig rig;
    auto* dozer = rig.root->AddComponent<BulldozerControl>();
    dozer->trackMaterials = {rig.leftBelt};
    rig.Activate();
    MachineRig::Drive("ExcavatorMovingHorizontal", 1);
    test.Step(5);
    EXPECT_TRUE(TestWorld::Logged(platform::LogLevel::Error,
                                  "BulldozerControl on Machine: trackMaterials holds 1 belts, "
                                  "needs 2; the missing belts stay still"));
    EXPECT_NEAR(rig.leftBelt->material.mainTextureOffset.x, 3 * 5 * kFrame, 1e-4f);
    EXPECT_EQ(rig.rightBelt->material.mainTextureOffset.x, 0);
}

// Edge rule: a joint held moving for many frames starts the noise once (the clip runs on, it
// is not restarted) and stops it once when the joint rests.
TEST(HydraulicSound, EdgeRuleStartsOnceAndStopsOnce) {
    TestWorld test;
    MachineRig rig;
    auto* excavator = rig.root->AddComponent<ExcavatorController>();
    excavator->tower = rig.tower;
    excavator->hydraulicSound = rig.sound;
    rig.Activate();
    MachineRig::Stick("ExcavatorHorizontal", 1);
    test.Step(30);
    EXPECT_TRUE(rig.sound->isPlaying());
    EXPECT_GT(rig.sound->time(), 25 * kFrame) << "started once, then left to run";
    MachineRig::Stick("ExcavatorHorizontal", 0);
    test.Step(1);
    EXPECT_FALSE(rig.sound->isPlaying());
    EXPECT_FALSE(excavator->currentHydraulicStatus);
}

// Level rule: every frame with movement keeps the noise on without starting the loop over
// (a restart each frame is a stutter), and the flag is cleared for the next frame; a frame
// without movement stops the noise.
TEST(HydraulicSound, LevelRuleKeepsTheLoopRunningWhileTheFlagIsSet) {
    TestWorld test;
    MachineRig rig;
    rig.Activate();
    float heard = -1;
    for (int frame = 0; frame < 10; ++frame) {
        bool play = true;
        HydraulicSoundRules::ApplyLevel(rig.sound, play);
        EXPECT_FALSE(play);
        EXPECT_TRUE(rig.sound->isPlaying());
        EXPECT_GT(rig.sound->time(), heard) << "started over at frame " << frame;
        heard = rig.sound->time();
        test.Step(1);
    }
    bool play = false;
    HydraulicSoundRules::ApplyLevel(rig.sound, play);
    EXPECT_FALSE(rig.sound->isPlaying());
    HydraulicSoundRules::ApplyLevel(nullptr, play); // a machine without a source stays quiet
}

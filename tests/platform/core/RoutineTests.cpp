/*
 * Exercises work spread over frames: coroutines, delayed calls by method name, and tweens. The
 * coroutines at the top append to a log or raise a counter; a test starts them on a Recorder,
 * moves the world on with Step or Simulate, and reads what has run so far. Simulate is given real
 * seconds, which the time scale turns into game time, so durations are set slightly past the
 * expected moment, such as 4.01 for four ticks.
 */
#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// Has no end of its own and runs until its owner stops it. The coroutine keeps a reference to the
// counter, so the counter must outlive every resume.
Routine CountEverySecond(int& ticks) {
    for (;;) {
        co_await WaitForSeconds(1.0f);
        ++ticks;
    }
}

// Passes through three kinds of wait in turn, logging after each, so the log shows which wait the
// routine is held at.
Routine Sequence(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate();
    log.push_back("fixed");
    co_await WaitForSeconds(0.1f);
    log.push_back("seconds");
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await WaitForSeconds(0.5f);
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}

} // namespace

// A one-second wait must take one second of game time: frozen at scale 0, half the real
// time at scale 2.
class RoutineTimeScale : public ::testing::TestWithParam<std::pair<float, int>> {};

// The routine reaches its first wait before the scale is set, so a wait already under way must
// follow the new scale too. At scale 2, 4.01 real seconds are 8.02 game seconds, giving 8 ticks.
TEST_P(RoutineTimeScale, SecondsFollowGameTime) {
    auto [scale, expectedTicks] = GetParam();
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    int ticks = 0;
    owner->StartCoroutine(CountEverySecond(ticks));
    Time::SetTimeScale(scale);
    test.Simulate(4.01f);
    EXPECT_EQ(ticks, expectedTicks);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(std::pair{0.0f, 0}, std::pair{1.0f, 4},
                                           std::pair{2.0f, 8}));

TEST(Routines, RunAtOnceUpToTheFirstWaitThenResumeInOrder) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    std::vector<std::string> log;
    // Uses up frame 1, so the routine starts between frames and its NextFrame wait ends in frame
    // 2, the number expected in the log.
    test.Step();
    owner->StartCoroutine(Sequence(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    test.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame 2"}));
    test.Step(); // the physics step of frame 3
    EXPECT_EQ(log.back(), "fixed");
    test.Simulate(0.1f);
    EXPECT_EQ(log.back(), "seconds");
}

TEST(Routines, NextFrameRunsWhileTimeIsFrozen) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    Time::SetTimeScale(0);
    std::vector<std::string> log;
    owner->StartCoroutine(Sequence(log));
    test.Step(3);
    EXPECT_EQ(log.size(), 2u) << "a frame wait passes; the physics step does not come";
}

TEST(Routines, AwaitingARoutineWaitsForItsEnd) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    std::vector<std::string> log;
    owner->StartCoroutine(Outer(log));
    // Awaiting Inner starts it on the spot, so both first lines are there before any frame has
    // run.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    test.Simulate(0.6f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    int ticks = 0;
    owner->StartCoroutine(CountEverySecond(ticks));
    owner->SetEnabled(false);
    test.Simulate(1.01f);
    EXPECT_EQ(ticks, 1) << "disabling the behaviour keeps its routines";

    // Switching off and straight on again, with no frame between, is enough to drop the routine.
    // Reactivation does not bring it back, so ticks stays at the 1 reached earlier.
    owner->gameObject()->SetActive(false);
    owner->gameObject()->SetActive(true);
    test.Simulate(2.0f);
    EXPECT_EQ(ticks, 1) << "deactivating the object stops them for good";

    auto* second = test.Make<Recorder>("Second");
    int more = 0;
    second->StartCoroutine(CountEverySecond(more));
    Destroy(second->gameObject());
    test.Simulate(2.0f);
    EXPECT_EQ(more, 0);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    owner->gameObject()->SetActive(false);
    int ticks = 0;
    // An id of 0 means that nothing was started; the refusal is also logged as one error.
    EXPECT_EQ(owner->StartCoroutine(CountEverySecond(ticks)), 0u);
    EXPECT_EQ(TestWorld::Errors().size(), 1u);
}

TEST(Routines, StopCoroutineEndsOnlyThatRoutine) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    int first = 0, second = 0;
    // Both routines come from the same function on the same owner, so only the returned id tells
    // them apart.
    RoutineId id = owner->StartCoroutine(CountEverySecond(first));
    owner->StartCoroutine(CountEverySecond(second));
    owner->StopCoroutine(id);
    test.Simulate(1.01f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Invoke, EachCallSchedulesOneMoreCall) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    // A second call with the same name does not replace the first. Nothing is due at 0.9 seconds;
    // by 1.1 both have run, and IsInvoking without a name finds nothing left.
    owner->Invoke("Count", 1.0f);
    owner->Invoke("Count", 1.0f);
    EXPECT_TRUE(owner->IsInvoking("Count"));
    test.Simulate(0.9f);
    EXPECT_EQ(owner->counter, 0);
    test.Simulate(0.2f);
    EXPECT_EQ(owner->counter, 2);
    EXPECT_FALSE(owner->IsInvoking());
}

TEST(Invoke, CancelFrozenTimeAndUnknownNames) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    owner->Invoke("Count", 0.5f);
    owner->CancelInvoke("Count");
    test.Simulate(1.0f);
    EXPECT_EQ(owner->counter, 0);

    Time::SetTimeScale(0);
    owner->Invoke("Count", 0.1f);
    test.Simulate(1.0f);
    EXPECT_EQ(owner->counter, 0) << "a delayed call waits for game time";
    Time::SetTimeScale(1);
    test.Simulate(0.2f);
    EXPECT_EQ(owner->counter, 1);

    // The error is expected before any further frame runs, so the name is looked up within Invoke
    // itself.
    owner->Invoke("NoSuchMethod", 0);
    EXPECT_EQ(TestWorld::Errors().size(), 1u);
}

TEST(Invoke, RepeatingAndDestroyedOwner) {
    TestWorld test;
    auto* owner = test.Make<Recorder>("Owner");
    // The first call comes after 0.5 seconds and the next ones every 0.5: at 0.5, 1.0, 1.5 and
    // 2.0, which makes 4 within 2.01 seconds.
    owner->InvokeRepeating("Count", 0.5f, 0.5f);
    test.Simulate(2.01f);
    EXPECT_EQ(owner->counter, 4);
    owner->CancelInvoke();
    Destroy(owner->gameObject());
    test.Step();
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(Tweens, MoveAndRotateOverTheirDurationAndStopWithTheObject) {
    TestWorld test;
    auto* object = GameObject::Create("Arm");
    Tween::LocalMove(object->transform(), {10, 0, 0}, 1.0f);
    // The angle must be set before the rotation tween is created, since 350 degrees is where the
    // turn is meant to begin.
    object->transform()->SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(object->transform(), {0, 10, 0}, 1.0f);
    test.Simulate(0.5f);
    EXPECT_NEAR(object->transform()->localPosition().x, 5.0f, 0.11f);
    // The shortest way from 350 to 10 degrees goes through 0, not back through 180.
    float yaw = object->transform()->localEulerAngles().y;
    // Halfway from 350 to 370 is 360, which may read as just above 0 or just below 360, so both
    // sides are accepted.
    EXPECT_TRUE(yaw < 1.0f || yaw > 359.0f) << yaw;
    test.Simulate(0.6f);
    EXPECT_NEAR(object->transform()->localPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(object->transform()->localEulerAngles().y, 10.0f, 1e-3f);

    // The object is destroyed with the move still pending. The tween has to end by itself rather
    // than go on writing to a transform that is gone.
    TweenId id = Tween::LocalMove(object->transform(), {0, 0, 0}, 1.0f);
    Destroy(object);
    test.Step(2);
    EXPECT_FALSE(Tween::IsActive(id));
}

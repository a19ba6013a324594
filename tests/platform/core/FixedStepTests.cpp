#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

int DropWarnings() {
    int count = 0;
    for (const LogEntry& entry : Log::Captured())
        if (entry.level == LogLevel::Warning &&
            entry.text.find("too slow for the game clock") != std::string::npos)
            ++count;
    return count;
}

} // namespace

// A slow machine still plays in real time: two seconds of frames are two seconds of game,
// physics steps included, however few frames they were drawn in.
TEST(FixedSteps, SlowFramesKeepGameTimeReal) {
    for (float frameTime : {1.0f / 60, 0.1f, 0.25f, 0.5f}) {
        SCOPED_TRACE(frameTime);
        TestWorld test(frameTime);
        TimeState& time = test.world().time;
        test.Simulate(2.0f);
        const double elapsed = time.unscaledTime;
        EXPECT_NEAR(time.time, elapsed, 1e-4);
        EXPECT_NEAR(time.fixedTime + time.accumulator, elapsed, 1e-4);
        EXPECT_EQ(DropWarnings(), 0);
    }
}

// A hitch of seconds (the window dragged, the machine swapping) runs at most the capped
// number of steps in one frame, says so once, and leaves every clock in agreement.
TEST(FixedSteps, AHitchRunsTheCappedStepsAndSaysSo) {
    TestWorld test(0.02f);
    TimeState& time = test.world().time;
    test.Step(10);
    const double before = time.fixedTime;
    test.world().RunFrame(5.0f);
    const double ran = time.fixedTime - before;
    EXPECT_NEAR(ran, time.maximumFixedStepsPerFrame * time.fixedDeltaTime, 1e-4);
    EXPECT_NEAR(time.time, time.fixedTime + time.accumulator, 1e-4);
    EXPECT_LT(time.accumulator, time.fixedDeltaTime);
    EXPECT_EQ(DropWarnings(), 1);

    // Normal frames after it run one step each; a second hitch soon after is not logged again.
    const double settled = time.fixedTime;
    test.Step(5);
    EXPECT_NEAR(time.fixedTime - settled, 5 * 0.02, 1e-4);
    test.world().RunFrame(3.0f);
    EXPECT_EQ(DropWarnings(), 1);
}

// Timed waits follow the game time that was simulated, not the wall clock of a hitch.
TEST(FixedSteps, DelayedCallsSeeOnlySimulatedTime) {
    TestWorld test(0.02f);
    Ref<GameObject> object = GameObject::Create("Later");
    Destroy(object.get(), 1.0f);
    test.Step();
    test.world().RunFrame(10.0f); // 0.6 s of it is simulated
    test.Step();
    EXPECT_TRUE(object);
    test.Simulate(0.5f);
    EXPECT_FALSE(object);
}

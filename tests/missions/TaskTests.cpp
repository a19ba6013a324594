/*
 * Checks the life of a single task through start, step, finish, interrupt and restart, then the
 * camera and cargo extensions and the goal a task lends to the orbit view. The rig puts a
 * ProbeTask with two ExtProbe children into a mission scene and counts the end reports. The
 * probes' hooks and the end callback write to the one list behind HookCalls(), so a single
 * comparison shows their order across objects. Steps scheduled with Invoke come due as Simulate
 * moves time on.
 */
#include "MissionWorld.h"

#include "cameras/CameraOrbit.h"
#include "missions/ExtCameraSetup.h"
#include "missions/ExtInitContent.h"
#include "missions/ExtInitSelfContent.h"
#include "platform/core/Instantiate.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::MissionWorld;

namespace {

struct TaskRig {
    MissionWorld game;
    ProbeTask* task = nullptr;
    ExtProbe* first = nullptr;
    ExtProbe* second = nullptr;
    int reports = 0;
    bool lastSuccess = false;

    // The list behind HookCalls() is shared between tests, so it is cleared last, after the first
    // frame, and a test sees just the hooks its own calls cause.
    explicit TaskRig(int steps) {
        task = game.test.Make<ProbeTask>("Task");
        task->stepsCount = steps;
        first = game.test.Make<ExtProbe>("ExtA", task->transform());
        second = game.test.Make<ExtProbe>("ExtB", task->transform());
        game.test.Step();
        HookCalls().clear();
    }
    // The callback captures this, so the rig must outlive the run. Starting again adds to the same
    // reports count.
    void Start() {
        task->StartTask([this](bool success) {
            ++reports;
            lastSuccess = success;
            HookCalls().push_back("mission:told");
        });
    }
    // Reads visibility and text as one value, so a stale text on an inactive object cannot pass
    // for a shown counter.
    std::string Counter() const {
        return game.info->gameObject()->activeSelf() ? game.infoText->text : "(hidden)";
    }
};

} // namespace

TEST(Task, StepCounterCountsDoneOfNeededAndTheLastStepFinishes) {
    TaskRig rig(3);
    rig.Start();
    EXPECT_EQ(rig.Counter(), "0 / 3");
    rig.task->NextStep();
    EXPECT_EQ(rig.Counter(), "1 / 3");
    // IsLastStep turns true when one step is left, before that step is taken: false at 1 / 3, true
    // at 2 / 3.
    EXPECT_FALSE(rig.task->IsLastStep());
    rig.task->NextStep();
    EXPECT_EQ(rig.Counter(), "2 / 3");
    EXPECT_TRUE(rig.task->IsLastStep());
    EXPECT_EQ(rig.reports, 0);
    rig.task->NextStep();
    EXPECT_EQ(rig.reports, 1);
    EXPECT_TRUE(rig.lastSuccess);
}

TEST(Task, OneOrNoStepHidesTheCounterAndTheFirstStepFinishes) {
    for (int steps : {1, 0}) {
        TaskRig rig(steps);
        // Shown beforehand, so that "(hidden)" proves the start itself hid the counter.
        rig.game.info->gameObject()->SetActive(true);
        rig.Start();
        EXPECT_EQ(rig.Counter(), "(hidden)") << steps;
        rig.task->NextStep();
        EXPECT_EQ(rig.reports, 1) << steps;
    }
}

TEST(Task, HooksRunExtensionsFirstOnStartAndLastOnFinish) {
    TaskRig rig(1);
    rig.Start();
    rig.task->NextStep();
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{
                               "ExtA:StartTask", "ExtB:StartTask", "Task:OnStart", "Task:OnFinish",
                               "ExtA:FinishTask", "ExtB:FinishTask", "mission:told"}));
}

TEST(Task, InterruptPairsEveryStartWithOneFinishAndNeverReports) {
    TaskRig rig(2);
    rig.Start();
    rig.task->InterruptTask();
    rig.task->InterruptTask(); // a second interrupt finds nothing running
    EXPECT_EQ(rig.first->starts, 1);
    EXPECT_EQ(rig.first->finishes, 1);
    EXPECT_EQ(rig.task->finishes, 1);
    // Two steps would be enough to end this task if it were still running.
    rig.task->NextStep();
    rig.task->NextStep();
    EXPECT_EQ(rig.reports, 0);
    EXPECT_EQ(rig.first->finishes, 1);
}

TEST(Task, PendingDelayedLastStepIsDroppedByInterrupt) {
    TaskRig rig(1);
    rig.Start();
    // Due at 1.0 s. The interrupt comes at 0.5 s and the simulation runs on to 1.5 s, past the due
    // time.
    rig.task->Invoke("NextStep", 1.0f);
    rig.game.test.Simulate(0.5f);
    rig.task->InterruptTask();
    rig.game.test.Simulate(1.0f);
    EXPECT_EQ(rig.reports, 0);
    // The missing log line shows that the step did not run at all; the report count alone would
    // also be 0 if it had run and been ignored.
    EXPECT_FALSE(rig.game.test.Logged(platform::LogLevel::Info, "Next step"));
}

TEST(Task, DelayedLastStepReportsOnceWhateverArrivesMeanwhile) {
    TaskRig rig(1);
    rig.Start();
    rig.task->Invoke("NextStep", 1.0f);
    rig.task->Invoke("NextStep", 1.0f); // a further progress callback schedules another
    rig.game.test.Simulate(0.3f);
    // Ends the one-step task at 0.3 s. The two scheduled steps would come due at 1.0 s, within the
    // 1.8 s simulated, and must not end it again.
    rig.task->NextStep(); // and one arrives directly
    rig.game.test.Simulate(1.5f);
    EXPECT_EQ(rig.reports, 1);
    EXPECT_EQ(rig.first->finishes, 1);
}

TEST(Task, RestartResetsTheCountAndForgetsStepsOfTheEarlierRun) {
    TaskRig rig(2);
    rig.Start();
    rig.task->NextStep();
    rig.task->Invoke("NextStep", 1.0f);
    rig.task->InterruptTask();
    rig.Start();
    // currentStepsCount holds the steps left, not those done: the first run took it from 2 to 1
    // and the new start puts it back to 2.
    EXPECT_EQ(rig.task->currentStepsCount, 2);
    rig.game.test.Simulate(1.5f);
    EXPECT_EQ(rig.task->currentStepsCount, 2) << "a step left over from the earlier run";
}

TEST(TaskExtensions, CameraSetupSolidWhileRunningRestoredOnlyWhenAsked) {
    MissionWorld game;
    auto* camera = game.test.Make<platform::Camera>("Main Camera");
    camera->gameObject()->tag = "MainCamera";
    for (bool restore : {false, true}) {
        // Reset on each pass, because the pass without restore leaves the camera on SolidColor.
        camera->clearFlags = platform::CameraClearFlags::Skybox;
        auto* ext = game.test.Make<ExtCameraSetup>("Ext");
        ext->disableSkyBox = true;
        ext->restoreSkyBox = restore;
        ext->StartTask();
        EXPECT_EQ(camera->clearFlags, platform::CameraClearFlags::SolidColor);
        ext->FinishTask();
        EXPECT_EQ(camera->clearFlags, restore ? platform::CameraClearFlags::Skybox
                                              : platform::CameraClearFlags::SolidColor);
    }
}

TEST(TaskExtensions, InitSelfContentWithoutVehicleDoesNothing) {
    MissionWorld game;
    auto* ext = game.test.Make<ExtInitSelfContent>("Ext");
    ext->contentType = ContentType::Ground;
    ext->count = 3;
    ext->StartTask();
    ext->FinishTask();
    EXPECT_TRUE(game.test.Errors().empty());
}

// A running task hands its goal to the orbit view on the main camera, so the work view keeps it
// in sight; it takes it back when it ends, unless a later task has put its own there.
TEST(Task, TheRunningTasksGoalIsTheWorkViewsGoal) {
    TaskRig rig(1);
    auto* camera = platform::GameObject::Create("Main Camera")->AddComponent<platform::Camera>();
    auto* orbit = camera->gameObject()->AddComponent<CameraOrbit>();
    auto* goal = platform::GameObject::Create("SpoilZone")->transform();
    rig.task->targetPoint = goal;
    rig.Start();
    EXPECT_EQ(orbit->workGoal.get(), goal);
    rig.task->NextStep();
    EXPECT_FALSE(orbit->workGoal) << "finished";

    auto* other = platform::GameObject::Create("Truck")->transform();
    rig.Start();
    // Ending a task must compare the goal with its own before clearing it, or the later task would
    // lose its goal here.
    orbit->workGoal = other; // the next task started first
    rig.task->InterruptTask();
    EXPECT_EQ(orbit->workGoal.get(), other);
}

/*
 * Runs the concrete task types against the zones, helpers and objects they watch, and checks how
 * an event there becomes a step. StartTask connects the task, the event arrives through a listener
 * list or a callback slot, the step is taken at once or after a delay, and the end of the run
 * disconnects the task again. TaskRun supplies the scene, the task and a count of end reports.
 * Delays are bracketed by simulating to just before and just after the moment the step is due. The
 * lose trigger and loading from scene data are checked alongside.
 */
#include "MissionWorld.h"

#include "cameras/CameraHelper.h"
#include "materials/UnloadingContentZone.h"
#include "missions/MissionLoseTrigger.h"
#include "missions/TaskCamera.h"
#include "missions/TaskDeform.h"
#include "missions/TaskDestroy.h"
#include "missions/TaskDrill.h"
#include "missions/TaskFillConcrete.h"
#include "missions/TaskFillContent.h"
#include "missions/TaskMove.h"
#include "missions/TaskPlace.h"
#include "missions/TaskReach.h"
#include "navigation/NavigationController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "vehicles/Car.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::LogLevel;
using testing_support::MissionWorld;

namespace {

/// A stand-in collider: the lose trigger only reads its object's tag.
class TagProbe : public platform::Collider {
    GW_OBJECT(TagProbe, platform::Collider)
public:
    // Empty bounds will do, because the test calls OnTriggerEnter itself and no overlap has to be
    // found.
    platform::Bounds ComputeWorldBounds() const override { return {}; }
};
GW_REFLECT(TagProbe) {}

/// One task of type T in a mission scene, with the mission's end callback counted.
template <class T> struct TaskRun {
    MissionWorld game;
    T* task = nullptr;
    int reports = 0;

    // Only creates the task and sets its count. The watched objects are assigned between
    // construction and Start, since the task connects to them when it starts.
    explicit TaskRun(int steps) {
        task = game.test.Make<T>("Task");
        task->stepsCount = steps;
    }
    /// Runs the scene's first frame (zones gather what they watch), then starts the task.
    void Start() {
        game.test.Step();
        task->StartTask([this](bool success) {
            // Checked inside the callback, so a test that expects an end also checks that it was
            // reported as a success.
            EXPECT_TRUE(success);
            ++reports;
        });
    }
};

} // namespace

TEST(TaskFillContent, TwoLoadsAdvanceAtOnceAndTheThirdEndsTwoSecondsLaterReportingOnce) {
    TaskRun<TaskFillContent> run(3);
    auto* zone = run.game.test.Make<UnloadingContentZone>("Zone");
    run.task->zones = {zone};
    run.Start();
    zone->ReceiveContent(ContentType::Ground);
    EXPECT_EQ(run.task->currentStepsCount, 2);
    EXPECT_TRUE(run.game.test.Logged(LogLevel::Info, "task fill OnContentReceive"));
    // Counts 3 to 2 to 1 without delay; only the step that would end the task is put off.
    zone->ReceiveContent(ContentType::TrashWood); // any type counts
    EXPECT_EQ(run.task->currentStepsCount, 1);
    EXPECT_FALSE(run.game.test.Logged(LogLevel::Info, "Next step after 2 sec"));
    zone->ReceiveContent(ContentType::Ground);
    EXPECT_TRUE(run.game.test.Logged(LogLevel::Info, "Next step after 2 sec"));
    EXPECT_EQ(run.task->currentStepsCount, 1) << "the last step waits";
    run.game.test.Simulate(1.0f);
    // Arrives 1.0 s into the two-second wait. The checks at 1.9 s and 2.1 s show that it neither
    // restarts the wait nor ends it early.
    zone->ReceiveContent(ContentType::Ground); // a fourth load inside the delay
    run.game.test.Simulate(0.9f);
    EXPECT_EQ(run.reports, 0);
    run.game.test.Simulate(0.2f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_TRUE(zone->receiverListeners.empty()) << "disconnected at finish";
    // Runs on to 4.1 s, beyond the 3.0 s at which a step scheduled by the fourth load would have
    // come due, so a second report would show up here.
    run.game.test.Simulate(2.0f);
    EXPECT_EQ(run.reports, 1);
}

TEST(TaskFillContent, ListensToEveryZoneSkippingMissingOnes) {
    TaskRun<TaskFillContent> run(2);
    auto* a = run.game.test.Make<UnloadingContentZone>("A");
    auto* b = run.game.test.Make<UnloadingContentZone>("B");
    // The gap in the middle checks that a null entry is passed over and does not stop the zones
    // after it from being connected.
    run.task->zones = {a, nullptr, b};
    run.Start();
    a->ReceiveContent(ContentType::Ground);
    b->ReceiveContent(ContentType::Ground);
    // The load in A counts at once, from 2 to 1. The load in B is the last step and waits two
    // seconds, which 2.1 s covers.
    run.game.test.Simulate(2.1f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_TRUE(a->receiverListeners.empty());
    EXPECT_TRUE(b->receiverListeners.empty());
}

TEST(TaskFillConcrete, ConnectsToPresentZonesOnlyAndCountsEachFullZoneOnce) {
    TaskRun<TaskFillConcrete> run(2);
    auto* a = run.game.test.Make<ConcreteFillZone>("A");
    auto* b = run.game.test.Make<ConcreteFillZone>("B");
    for (auto* zone : {a, b})
        zone->fillSpeedOneBySec = 10;
    run.task->concreteZone = {a, nullptr, b};
    run.Start();
    // One listener per present zone: the null entry adds none, and no zone is connected twice.
    ASSERT_EQ(a->listeners.size(), 1u);
    ASSERT_EQ(b->listeners.size(), 1u);
    a->StartFilling();
    run.game.test.Step(20); // full after 5 frames, then it reports every frame
    ASSERT_TRUE(a->isFull);
    EXPECT_EQ(run.task->currentStepsCount, 1) << "one zone, however often it reports";
    // If the repeated reports of the first zone counted again, the last step would be scheduled
    // and the task would end within these three seconds.
    run.game.test.Simulate(3.0f);
    EXPECT_EQ(run.reports, 0);
    b->StartFilling();
    run.game.test.Step(6);
    ASSERT_TRUE(b->isFull);
    // The zone fills before the sixth frame is over, so the wait of about two seconds has already
    // begun. Stopping at 1.8 s leaves room for those frames, and 0.3 s more takes the time past
    // the end.
    run.game.test.Simulate(1.8f);
    EXPECT_EQ(run.reports, 0);
    run.game.test.Simulate(0.3f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_TRUE(a->listeners.empty());
    EXPECT_TRUE(b->listeners.empty());
}

TEST(TaskDrill, EntriesDoNotCountAndADrilledHoleEndsTheTaskTwoSecondsLater) {
    TaskRun<TaskDrill> run(1);
    auto* zone = run.game.test.Make<DrillZone>("Drill");
    run.task->drillZone = zone;
    run.Start();
    ASSERT_EQ(zone->listeners.size(), 1u);
    // The listener is called directly, so the test needs neither a drill nor a collision to
    // produce the event.
    zone->listeners[0]->OnEnterDrillZone();
    // Longer than the two-second delay, so an entry that counted would have ended the task by now.
    run.game.test.Simulate(3.0f);
    EXPECT_EQ(run.reports, 0);
    zone->listeners[0]->OnDrilled();
    EXPECT_TRUE(run.game.test.Logged(LogLevel::Info, "On drilled!"));
    run.game.test.Simulate(2.1f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_TRUE(zone->listeners.empty());
}

// Each block builds its own scene, and the first is torn down at its closing brace before the
// second begins. The delays differ: the deform task ends between 1.9 s and 2.1 s after its event,
// the place task between 0.9 s and 1.1 s.
TEST(TaskDeformAndPlace, ListenWhileRunningAndDelayTheirLastStep) {
    {
        TaskRun<TaskDeform> run(1);
        auto* zone = run.game.test.Make<CheckDeformZone>("Deform");
        run.task->deformZone = zone;
        run.Start();
        ASSERT_EQ(zone->listeners.size(), 1u);
        zone->listeners[0]->OnDeformed();
        run.game.test.Simulate(1.9f);
        EXPECT_EQ(run.reports, 0);
        run.game.test.Simulate(0.2f);
        EXPECT_EQ(run.reports, 1);
        EXPECT_TRUE(zone->listeners.empty());
    }
    {
        TaskRun<TaskPlace> run(1);
        auto* zone = run.game.test.Make<PlaceZone>("Place");
        run.task->placeZone = zone;
        run.Start();
        ASSERT_EQ(zone->listeners.size(), 1u);
        zone->listeners[0]->OnPlaceFinished();
        run.game.test.Simulate(0.9f);
        EXPECT_EQ(run.reports, 0);
        run.game.test.Simulate(0.2f);
        EXPECT_EQ(run.reports, 1);
        EXPECT_TRUE(zone->listeners.empty());
    }
}

TEST(TaskPlace, InterruptedWhileTheLastStepWaitsNeverReportsAndDisconnects) {
    TaskRun<TaskPlace> run(1);
    auto* zone = run.game.test.Make<PlaceZone>("Place");
    run.task->placeZone = zone;
    run.Start();
    zone->listeners[0]->OnPlaceFinished();
    run.game.test.Simulate(0.5f);
    // Comes halfway through the wait of about one second. The simulation then runs to 1.5 s after
    // the event, so a step that survived the interrupt would have reported.
    run.task->InterruptTask();
    run.game.test.Simulate(1.0f);
    EXPECT_EQ(run.reports, 0);
    EXPECT_TRUE(zone->listeners.empty());
}

TEST(TaskPlace, DestroyedWhileRunningLeavesNoListenerInItsZone) {
    TaskRun<TaskPlace> run(1);
    auto* zone = run.game.test.Make<PlaceZone>("Place");
    run.task->placeZone = zone;
    run.Start();
    platform::Destroy(run.task->gameObject());
    // Gives the destruction a frame to be carried out. The test does not call InterruptTask, so
    // the disconnection has to follow from destroying the task's object; otherwise the zone would
    // keep a listener that no longer exists.
    run.game.test.Step();
    EXPECT_TRUE(zone->listeners.empty());
}

TEST(TaskMove, KindOutAdvancesOnLeavingAndIgnoresArrivals) {
    TaskRun<TaskMove> run(2);
    auto* zone = run.game.test.Make<FinishZone>("Finish");
    run.task->finishZone = zone;
    run.task->moveType = TaskMoveType::Out;
    run.Start();
    // The kind decides which of the zone's two slots is filled at the start; the other one stays
    // empty.
    EXPECT_FALSE(zone->onReach) << "arrivals are not watched";
    ASSERT_TRUE(zone->onOut);
    zone->onOut();
    EXPECT_EQ(run.task->currentStepsCount, 1);
    // The first departure counted at once, from 2 to 1. This one is the last step and takes effect
    // about one second later.
    zone->onOut();
    run.game.test.Simulate(0.9f);
    EXPECT_EQ(run.reports, 0);
    run.game.test.Simulate(0.2f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_FALSE(zone->onOut);
}

TEST(TaskMove, KindInAdvancesOnArrivalsOnly) {
    TaskRun<TaskMove> run(1);
    auto* zone = run.game.test.Make<FinishZone>("Finish");
    run.task->finishZone = zone;
    // moveType is not set here, so the test also relies on a new TaskMove watching arrivals by
    // default.
    run.Start();
    EXPECT_FALSE(zone->onOut);
    ASSERT_TRUE(zone->onReach);
    zone->onReach();
    run.game.test.Simulate(1.1f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_FALSE(zone->onReach);
}

TEST(TaskDestroy, CountsEachObjectAndEmptiesTheirCallbacksWhenItEnds) {
    TaskRun<TaskDestroy> run(2);
    auto* a = run.game.test.Make<gDestroyObj>("WallA");
    auto* b = run.game.test.Make<gDestroyObj>("WallB");
    // Two steps for two real objects. The null entry gets no callback and must not break the loop
    // over the list.
    run.task->objectsToDestroy = {a, nullptr, b};
    run.Start();
    ASSERT_TRUE(a->onDestroy);
    ASSERT_TRUE(b->onDestroy);
    // Calls the callback as the object would. Neither wall is destroyed, so both slots can still
    // be inspected at the end.
    a->onDestroy();
    EXPECT_EQ(run.task->currentStepsCount, 1);
    b->onDestroy();
    run.game.test.Simulate(1.1f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_FALSE(a->onDestroy);
    EXPECT_FALSE(b->onDestroy);
}

TEST(TaskDestroy, ACallbackOutlivingItsTaskObjectIsHarmless) {
    TaskRun<TaskDestroy> run(2);
    auto* wall = run.game.test.Make<gDestroyObj>("Wall");
    run.task->objectsToDestroy = {wall};
    run.Start();
    auto kept = wall->onDestroy; // a copy taken before the task goes
    // The ending task can empty the wall's slot but cannot reach the copy. The callback therefore
    // has to hold a reference that turns null with its target; through a raw pointer, the call
    // below would use a destroyed task.
    platform::Destroy(run.task->gameObject());
    run.game.test.Step();
    EXPECT_FALSE(wall->onDestroy);
    kept(); // reads the gone task as null
    EXPECT_EQ(run.reports, 0);
}

TEST(TaskCamera, WithoutAHelperNeverEndsByItself) {
    TaskRun<TaskCamera> run(1);
    // With no flight to wait for, nothing schedules the last step, and the task stays running
    // until something else ends it.
    run.Start();
    run.game.test.Simulate(5.0f);
    EXPECT_EQ(run.reports, 0);
    EXPECT_TRUE(run.task->IsRunning());
}

TEST(TaskCamera, CameraFollowsTheFlightAndTheTaskEndsASecondAfterIt) {
    TaskRun<TaskCamera> run(1);
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    auto* helper = run.game.test.Make<CameraHelper>("Pivot");
    helper->transform()->SetPosition({5, 0, 5});
    // Many loops keep the flight going through the few frames stepped here, so its end comes from
    // the explicit OnAnimationFinish call.
    helper->loopsCount = 100;
    run.task->cameraHelper = helper;
    run.Start();
    // The test does not assign mainCamera; the task finds the camera itself when it starts.
    EXPECT_EQ(run.task->mainCamera.get(), camera);
    ASSERT_TRUE(helper->IsPlaying());
    ASSERT_TRUE(helper->onFinishAnimation);
    run.game.test.Step(3);
    // Read after the frames, because the flight may have moved the pivot away from its starting
    // position. The camera has to match where the pivot is now.
    const platform::Vector3 pivot = helper->transform()->position();
    const platform::Vector3 view = camera->transform()->position();
    EXPECT_NEAR(view.x, pivot.x, 1e-4f);
    EXPECT_NEAR(view.y, pivot.y, 1e-4f);
    EXPECT_NEAR(view.z, pivot.z, 1e-4f);
    // The wait starts here and not with the task: still no report 0.9 s later, one report after
    // 1.1 s.
    helper->OnAnimationFinish();
    run.game.test.Simulate(0.9f);
    EXPECT_EQ(run.reports, 0);
    run.game.test.Simulate(0.2f);
    EXPECT_EQ(run.reports, 1);
    EXPECT_FALSE(helper->onFinishAnimation);
}

TEST(MissionLoseTrigger, FailsTheMissionForTaggedCollidersEachTimeOneEnters) {
    MissionWorld game;
    auto* trigger = game.test.Make<MissionLoseTrigger>("Forbidden");
    trigger->playerTag = "Player";
    auto* stranger = game.test.Make<TagProbe>("Rock");
    auto* player = game.test.Make<TagProbe>("Car");
    player->gameObject()->tag = "Player";
    game.StartController(game.WriteContract(1, 100, {1}), 0);
    // Lets the mission get as far as its briefing, because ReadBriefing pages through the one that
    // is showing at that moment.
    game.test.Simulate(0.4f);
    game.ReadBriefing();
    // The untagged collider goes first, while the lose screen has not been shown yet, so the check
    // cannot be confused by an earlier failure.
    trigger->OnTriggerEnter(*stranger);
    EXPECT_FALSE(game.Shows(game.lose));
    for (int entry = 0; entry < 2; ++entry) {
        // Hidden before each entry. Shows also asks for an active object, so the second pass
        // succeeds only if the trigger brings the screen up again.
        game.lose->gameObject()->SetActive(false);
        trigger->OnTriggerEnter(*player);
        EXPECT_TRUE(game.Shows(game.lose)) << entry;
    }
}

TEST(TaskReach, GuidesToTheZoneAndEndsASecondAfterArrivalRemovingTheArrow) {
    TaskRun<TaskReach> run(1);
    run.game.test.WriteContent("templates/arrow.json", R"({ "name": "Arrow",
        "components": [ { "type": "NavigationArrow" } ] })");
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<platform::Camera>();
    auto* holder = platform::GameObject::Create("Navigation");
    std::vector<NavPoint*> road;
    // Three points at x = 0, 20 and 40, with neighbours linked in both directions. The goal at
    // {40, 0, 1} lies one unit from the last point, so there is a road leading to it.
    for (int i = 0; i < 3; ++i) {
        auto* point = platform::GameObject::Create("P" + std::to_string(i), holder->transform());
        point->transform()->SetPosition({20.0f * i, 0, 0});
        road.push_back(point->AddComponent<NavPoint>());
        if (i > 0) {
            road[i - 1]->navLinks.emplace_back(road[i]);
            road[i]->navLinks.emplace_back(road[i - 1]);
        }
    }
    auto* navigation = holder->AddComponent<NavigationController>();
    navigation->arrowTemplate = platform::Resources::LoadTemplate("templates/arrow.json");
    auto* cars = run.game.test.Make<CarController>("CarController");
    // Assigned directly, which spares the test a cars config and a vehicle template.
    cars->currentCar = run.game.test.Make<Car>("Car");
    auto* zone = run.game.test.Make<ReachZone>("Goal");
    zone->transform()->SetPosition({40, 0, 1});
    run.task->reachZone = zone;
    run.Start();
    run.game.test.Step();
    EXPECT_TRUE(navigation->arrow) << "tracking started towards the zone";
    ASSERT_TRUE(zone->onReach);
    zone->onReach();
    // Checked before time moves on: the guidance ends with the arrival itself, while the step
    // still waits for its second.
    EXPECT_FALSE(navigation->arrow) << "the arrow goes as the zone counts";
    run.game.test.Simulate(0.9f);
    EXPECT_EQ(run.reports, 0);
    run.game.test.Simulate(0.2f);
    // One more frame after the end, so that an arrow created again by a later update would be
    // noticed.
    run.game.test.Step();
    EXPECT_EQ(run.reports, 1);
    EXPECT_FALSE(navigation->arrow);
    EXPECT_FALSE(zone->onReach);
}

TEST(TaskReach, WithoutVehicleOrNavigationStillEndsOnArrival) {
    TaskRun<TaskReach> run(3); // always delayed, whatever the count
    auto* zone = run.game.test.Make<ReachZone>("Goal");
    run.task->reachZone = zone;
    run.Start();
    zone->onReach();
    // Arrival is not the last step here, yet the count stays at 3 until the wait of about one
    // second is over and then drops to 2. TaskMove, by contrast, takes its earlier steps at once.
    EXPECT_EQ(run.task->currentStepsCount, 3);
    run.game.test.Simulate(1.1f);
    EXPECT_EQ(run.task->currentStepsCount, 2);
    EXPECT_EQ(run.reports, 0);
}

TEST(TaskReach, ShowsTheGoalMarkersUntilArrivalAndHidesThemAtOnce) {
    // A ring and a beam left standing over the work area after arrival read as a goal still
    // to reach; they go the moment the machine is in, not when the delayed step lands.
    TaskRun<TaskReach> run(1);
    auto* zone = run.game.test.Make<ReachZone>("Goal");
    auto* ring = platform::GameObject::Create("Ring", zone->transform());
    auto* beam = platform::GameObject::Create("Beam", zone->transform());
    ring->SetActive(false); // a restarted mission shows them again
    zone->goalMarkers = {platform::Ref<platform::GameObject>(ring),
                         platform::Ref<platform::GameObject>(beam)};
    run.task->reachZone = zone;
    run.Start();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(beam->activeSelf());
    zone->onReach();
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(beam->activeSelf());
    // No time has been simulated since the arrival, so the markers went while the last step was
    // still waiting.
    EXPECT_EQ(run.reports, 0);
}

TEST(TaskTypes, ReadTheirWatchedObjectsFromSceneData) {
    MissionWorld game;
    game.test.WriteContent("templates/tasks.json", R"({ "name": "Mission", "children": [
        { "name": "Zone", "id": "zone", "components": [ { "type": "FinishZone" } ] },
        { "name": "Wall", "id": "wall", "components": [ { "type": "gDestroyObj" } ] },
        { "name": "Unload", "id": "unload", "components": [ { "type": "UnloadingContentZone" } ] },
        { "name": "Move", "components": [
            { "type": "TaskMove", "stepsCount": 2, "finishZone": "#zone", "moveType": "Out" } ] },
        { "name": "Destroy", "components": [
            { "type": "TaskDestroy", "objectsToDestroy": ["#wall"] } ] },
        { "name": "Fill", "components": [
            { "type": "TaskFillContent", "zones": ["#unload"] } ] },
        { "name": "Lose", "components": [
            { "type": "MissionLoseTrigger", "playerTag": "Player" } ] } ] })");
    // The "#id" values in the template name objects, while the task fields hold components. The
    // checks below compare each field with the component found in the instantiated tree, which
    // shows that a reference leads to the instance and not just to some object of that type.
    auto* root = platform::Instantiate(*platform::Resources::LoadTemplate("templates/tasks.json"));
    ASSERT_NE(root, nullptr);
    auto* move = root->GetComponentInChildren<TaskMove>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->stepsCount, 2);
    // The text "Out" has to arrive as the enum value. As TaskMove watches arrivals when nothing is
    // set, a value lost in reading would show here.
    EXPECT_EQ(move->moveType, TaskMoveType::Out);
    EXPECT_EQ(move->finishZone.get(), root->GetComponentInChildren<FinishZone>());
    auto* destroy = root->GetComponentInChildren<TaskDestroy>();
    ASSERT_EQ(destroy->objectsToDestroy.size(), 1u);
    EXPECT_EQ(destroy->objectsToDestroy[0].get(), root->GetComponentInChildren<gDestroyObj>());
    auto* fill = root->GetComponentInChildren<TaskFillContent>();
    ASSERT_EQ(fill->zones.size(), 1u);
    EXPECT_EQ(fill->zones[0].get(), root->GetComponentInChildren<UnloadingContentZone>());
    EXPECT_EQ(root->GetComponentInChildren<MissionLoseTrigger>()->playerTag, "Player");
    EXPECT_TRUE(game.test.Errors().empty());
}

TEST(TaskCamera, InterruptedMidFlightLetsGoOfTheCameraAndNeverReports) {
    TaskRun<TaskCamera> run(1);
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    auto* helper = run.game.test.Make<CameraHelper>("Pivot");
    helper->loopsCount = 100;
    run.task->cameraHelper = helper;
    run.Start();
    run.game.test.Step(2);
    run.task->InterruptTask();
    EXPECT_FALSE(helper->onFinishAnimation);
    // Moved far away by hand: a task that still followed the flight would pull the camera back to
    // the pivot within the next three frames.
    camera->transform()->SetPosition({-50, 0, 0});
    run.game.test.Step(3);
    EXPECT_NEAR(camera->transform()->position().x, -50.0f, 1e-4f) << "the view is not driven";
    // Ends the flight after the interrupt. The helper's slot is already empty, so no step should
    // be scheduled, and 1.5 s is longer than the task's one-second wait.
    helper->OnAnimationFinish();
    run.game.test.Simulate(1.5f);
    EXPECT_EQ(run.reports, 0);
}

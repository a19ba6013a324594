#include "missions/TaskReach.h"

#include "navigation/NavigationController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(TaskReach) {
    t.Field("reachZone", &TaskReach::reachZone);
    t.Method("OnReachZone", &TaskReach::OnReachZone);
}

namespace {
/// The scene's navigation controller if there is one; never creates one.
NavigationController* FindNavigation() { return NavigationController::Find(); }
} // namespace

void TaskReach::OnStart() {
    auto* zone = reachZone.get();
    if (!zone) return;
    zone->ShowGoalMarkers(true);
    zone->SetReachAction([self = platform::Ref<TaskReach>(this)] {
        if (auto* task = self.get()) task->OnReachZone();
    });
    auto* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    if (!car) return;
    if (auto* navigation = FindNavigation())
        navigation->StartTrackingFree(car->transform(), zone->transform());
}

void TaskReach::OnFinish() {
    if (auto* navigation = FindNavigation()) navigation->EndTracking();
    if (auto* zone = reachZone.get()) zone->ClearReachAction();
}

void TaskReach::OnDestroy() {
    if (IsRunning()) OnFinish();
}

void TaskReach::OnReachZone() {
    // The goal is met the moment the machine is in: its markers go at once rather than after
    // the step's delay, and the arrow's route ends here too.
    if (auto* zone = reachZone.get()) zone->ShowGoalMarkers(false);
    if (auto* navigation = FindNavigation()) navigation->EndTracking();
    Invoke("NextStep", STEP_DELAY);
}

} // namespace Construction

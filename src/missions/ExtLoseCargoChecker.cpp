/*
 * Listens to the current car's cargo checker for the length of a task and passes a reported loss
 * to MissionController::FailMission. Without a car or a checker the task runs unwatched.
 */
#include "missions/ExtLoseCargoChecker.h"

#include "missions/MissionController.h"
#include "platform/core/Reflect.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ExtLoseCargoChecker) {}

void ExtLoseCargoChecker::StartTask() {
    CarController* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    if (!car) return;
    checker = car->GetComponentInChildren<ContentLoseChecker>(true);
    if (checker) checker->AddListener(this);
}

void ExtLoseCargoChecker::FinishTask() {
    // Unsubscribes from the checker stored at start, since the current car may have changed by
    // now.
    if (checker) checker->RemoveListener(this);
    checker.Reset();
}

} // namespace Construction

namespace Construction {

void ExtLoseCargoChecker::OnContentLose() {
    if (MissionController* missions = MissionController::Find()) missions->FailMission();
}

} // namespace Construction

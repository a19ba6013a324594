/*
 * Gives a set of checkers a listener that fails the mission, and takes it away when the task ends.
 * The set joins the listed checkers with those found on the current vehicle at task start.
 */
#include "missions/ExtContentCollisionCheck.h"

#include "missions/MissionController.h"
#include "platform/core/Reflect.h"
#include "vehicles/Car.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ExtContentCollisionCheck) {
    t.Field("checkers", &ExtContentCollisionCheck::checkers);
    t.Field("vehicleCheckers", &ExtContentCollisionCheck::vehicleCheckers);
}

void ExtContentCollisionCheck::StartTask() {
    // Drops checkers left from an earlier start, whose vehicle may no longer be the current one.
    fromVehicle_.clear();
    if (vehicleCheckers) {
        CarController* cars = CarController::Find();
        Car* car = cars ? cars->CurrentCar() : nullptr;
        if (car)
            for (ContentCrossChecker* checker :
                 car->GetComponentsInChildren<ContentCrossChecker>(true))
                fromVehicle_.emplace_back(checker);
    }
    // Captures nothing and looks the controller up on each hit, so it does not depend on this
    // component still existing.
    auto fail = []() {
        if (MissionController* missions = MissionController::Find()) missions->FailMission();
    };
    for (auto& checker : checkers)
        if (checker) checker->SetCollisionListener(fail);
    for (auto& checker : fromVehicle_)
        if (checker) checker->SetCollisionListener(fail);
}

void ExtContentCollisionCheck::FinishTask() {
    for (auto& checker : checkers)
        if (checker) checker->ClearListener();
    // Uses the list saved at the start, since the player may have changed vehicles during the
    // task.
    for (auto& checker : fromVehicle_)
        if (checker) checker->ClearListener();
    fromVehicle_.clear();
}

} // namespace Construction

#include "missions/ExtContentCollisionCheck.h"

#include "missions/MissionController.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ExtContentCollisionCheck) { t.Field("checkers", &ExtContentCollisionCheck::checkers); }

void ExtContentCollisionCheck::StartTask() {
    for (auto& checker : checkers)
        if (checker)
            checker->SetCollisionListener([]() {
                if (MissionController* missions = MissionController::Find())
                    missions->FailMission();
            });
}

void ExtContentCollisionCheck::FinishTask() {
    for (auto& checker : checkers)
        if (checker) checker->ClearListener();
}

} // namespace Construction

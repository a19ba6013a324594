/*
 * Registers the task with its zone on start and removes it on disconnect; an unset zone is
 * skipped, and then no report arrives to advance a step.
 */
#include "missions/TaskPlace.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskPlace) {
    t.Field("placeZone", &TaskPlace::placeZone);
    t.Method("OnPlaceFinished", &TaskPlace::OnPlaceFinished);
}

void TaskPlace::OnStart() {
    if (auto* zone = placeZone.get()) zone->AddPlaceListener(this);
}

void TaskPlace::Disconnect() {
    if (auto* zone = placeZone.get()) zone->RemovePlaceListener(this);
}

void TaskPlace::OnPlaceFinished() { AdvanceStep(STEP_DELAY); }

} // namespace Construction

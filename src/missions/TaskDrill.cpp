/*
 * Registers the task with its drill zone on start and removes it on disconnect; a finished hole
 * asks for one step, while merely entering the zone does nothing.
 */
#include "missions/TaskDrill.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskDrill) {
    t.Field("drillZone", &TaskDrill::drillZone);
    t.Method("OnDrilled", &TaskDrill::OnDrilled);
}

void TaskDrill::OnStart() {
    if (auto* zone = drillZone.get()) zone->AddReceiveListener(this);
}

void TaskDrill::Disconnect() {
    if (auto* zone = drillZone.get()) zone->RemoveReceiveListener(this);
}

void TaskDrill::OnDrilled() {
    platform::Log::Info("On drilled!");
    AdvanceStep(STEP_DELAY);
}

} // namespace Construction

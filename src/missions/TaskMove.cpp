#include "missions/TaskMove.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskMove) {
    t.Field("finishZone", &TaskMove::finishZone);
    t.Field("moveType", &TaskMove::moveType);
    t.Method("OnFinishZone", &TaskMove::OnFinishZone);
}

void TaskMove::OnStart() {
    auto* zone = finishZone.get();
    if (!zone) return;
    // The zone outlives no task it calls into: the callback holds a weak reference.
    auto action = [self = platform::Ref<TaskMove>(this)] {
        if (auto* task = self.get()) task->OnFinishZone();
    };
    if (moveType == TaskMoveType::Out)
        zone->SetOutAction(action);
    else
        zone->SetReachAction(action);
}

void TaskMove::Disconnect() {
    if (auto* zone = finishZone.get()) zone->ClearActions();
}

void TaskMove::OnFinishZone() { AdvanceStep(STEP_DELAY); }

} // namespace Construction

/*
 * Listens to all its unloading zones at once, so loads arriving in different zones add to the same
 * step count.
 */
#include "missions/TaskFillContent.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskFillContent) { t.Field("zones", &TaskFillContent::zones); }

void TaskFillContent::OnStart() {
    for (auto& ref : zones)
        if (auto* zone = ref.get()) zone->AddReceiveListener(this);
}

void TaskFillContent::Disconnect() {
    for (auto& ref : zones)
        if (auto* zone = ref.get()) zone->RemoveReceiveListener(this);
}

void TaskFillContent::OnContentReceive(ContentType) {
    platform::Log::Info("task fill OnContentReceive");
    // The seconds in this text are written by hand and do not follow STEP_DELAY.
    if (IsLastStep()) platform::Log::Info("Next step after 2 sec");
    AdvanceStep(STEP_DELAY);
}

} // namespace Construction

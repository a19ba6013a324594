/*
 * Registers the task with its zone on start and removes it on disconnect; every OnDeformed call in
 * between asks for one step, passing STEP_DELAY.
 */
#include "missions/TaskDeform.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskDeform) {
    t.Field("deformZone", &TaskDeform::deformZone);
    t.Method("OnDeformed", &TaskDeform::OnDeformed);
}

void TaskDeform::OnStart() {
    if (auto* zone = deformZone.get()) zone->AddPlaceListener(this);
}

void TaskDeform::Disconnect() {
    if (auto* zone = deformZone.get()) zone->RemovePlaceListener(this);
}

void TaskDeform::OnDeformed() { AdvanceStep(STEP_DELAY); }

} // namespace Construction

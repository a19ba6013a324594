#include "missions/TaskFillConcrete.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskFillConcrete) {
    t.Field("concreteZone", &TaskFillConcrete::concreteZone);
    t.Method("OnConcreteFilled", &TaskFillConcrete::OnConcreteFilled);
}

void TaskFillConcrete::OnStart() {
    for (auto& ref : concreteZone)
        if (auto* zone = ref.get()) zone->AddListener(this);
}

void TaskFillConcrete::OnFinish() { Disconnect(); }

void TaskFillConcrete::Disconnect() {
    for (auto& ref : concreteZone)
        if (auto* zone = ref.get()) zone->RemoveListener(this);
}

void TaskFillConcrete::OnConcreteFilled() {
    if (currentStepsCount > 1)
        NextStep();
    else
        Invoke("NextStep", STEP_DELAY);
}

} // namespace Construction

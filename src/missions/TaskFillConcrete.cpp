#include "missions/TaskFillConcrete.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(TaskFillConcrete) {
    t.Field("concreteZone", &TaskFillConcrete::concreteZone);
    t.Method("OnConcreteFilled", &TaskFillConcrete::OnConcreteFilled);
}

void TaskFillConcrete::OnStart() {
    countedZones.clear();
    for (auto& ref : concreteZone)
        if (auto* zone = ref.get()) zone->AddListener(this);
}

void TaskFillConcrete::Disconnect() {
    for (auto& ref : concreteZone)
        if (auto* zone = ref.get()) zone->RemoveListener(this);
}

void TaskFillConcrete::OnConcreteFilled() {
    // The report does not name its zone: count every watched zone that is full and not yet
    // counted (the reporting one is among them, as a zone marks itself full before reporting).
    for (auto& ref : concreteZone) {
        ConcreteFillZone* zone = ref.get();
        if (!zone || !zone->isFull) continue;
        if (std::find(countedZones.begin(), countedZones.end(), zone) != countedZones.end())
            continue;
        countedZones.emplace_back(zone);
        AdvanceStep(STEP_DELAY);
    }
}

} // namespace Construction

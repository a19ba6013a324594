#include "zones/DrillMaxLevel.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "zones/Drill.h"

namespace Construction {

GW_REFLECT(DrillMaxLevel) {
    t.Field("enterObject", &DrillMaxLevel::enterObject);
    t.Field("hole", &DrillMaxLevel::hole);
}

void DrillMaxLevel::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    if (!object->GetComponent<Drill>() || !onDrillEnter || enterObject) return;
    platform::Log::Info("Drilled!");
    auto action = onDrillEnter; // the handler may replace its own slot
    action();
    enterObject = object;
    if (platform::GameObject* shown = hole.get()) shown->SetActive(true);
}

void DrillMaxLevel::OnTriggerExit(platform::Collider& other) {
    // Any drill leaving releases the count, not only the one that reached the depth.
    if (enterObject && other.gameObject()->GetComponent<Drill>()) enterObject.Reset();
}

} // namespace Construction

/*
 * Reports a Car entering and holds it in reachedObject until that same object leaves, so other
 * cars entering meanwhile are ignored. An entry with no callback set is not recorded.
 */
#include "zones/ReachZone.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "vehicles/Car.h"

namespace Construction {

GW_REFLECT(ReachZone) {
    t.Field("reachedObject", &ReachZone::reachedObject);
    t.Field("goalMarkers", &ReachZone::goalMarkers);
    t.Method("ClearReachAction", &ReachZone::ClearReachAction);
}

void ReachZone::ShowGoalMarkers(bool show) {
    for (auto& marker : goalMarkers)
        if (platform::GameObject* object = marker.get()) object->SetActive(show);
}

void ReachZone::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    if (!object->GetComponent<Car>() || !onReach || reachedObject) return;
    // Set before the callback runs, so the callback already finds the vehicle counted, even if it
    // clears the slot.
    reachedObject = object;
    // A copy: the callback may replace or clear the slot it is called from.
    auto action = onReach;
    action();
}

void ReachZone::OnTriggerExit(platform::Collider& other) {
    if (reachedObject && other.gameObject() == reachedObject.get()) reachedObject.Reset();
}

} // namespace Construction

/*
 * Polls the listed ground pieces each frame and, once none of them overlaps the zone's box, sets
 * deformed and notifies the listeners. Start has to look up the collider first, because IsCleared
 * compares against its bounds. The listeners are plain pointers the zone does not own, so each
 * must be removed before it is destroyed.
 */
#include "zones/CheckDeformZone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(CheckDeformZone) {
    t.Field("deformItems", &CheckDeformZone::deformItems);
    t.Field("deformed", &CheckDeformZone::deformed);
    t.Method("ClearListeners", &CheckDeformZone::ClearListeners);
}

void CheckDeformZone::AddPlaceListener(IDeformListener* listener) {
    if (!listener) return;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void CheckDeformZone::RemovePlaceListener(IDeformListener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}

void CheckDeformZone::Start() {
    deformed = false;
    zoneCollider = GetComponent<platform::Collider>();
    if (!zoneCollider)
        platform::Log::Warning("CheckDeformZone " + gameObject()->name +
                               " has no collider: nothing can be in its volume");
}

// Pieces that are null or have no collider do not block the goal. An empty list, or a zone without
// a collider, counts as cleared on the first check.
bool CheckDeformZone::IsCleared() const {
    const platform::Collider* zone = zoneCollider.get();
    if (!zone) return true;
    const platform::Bounds zoneBounds = zone->bounds();
    for (const auto& item : deformItems) {
        if (!item) continue;
        const auto* collider = item->GetComponent<platform::Collider>();
        if (collider && collider->bounds().Intersects(zoneBounds)) return false;
    }
    return true;
}

void CheckDeformZone::Update() {
    if (deformed) return;
    if (!IsCleared()) {
        platform::Log::Info("Not deformed!");
        return;
    }
    platform::Log::Info("All deformed!");
    // Set before the listeners are told, so one that reads the flag inside OnDeformed already sees
    // the goal as reached.
    deformed = true;
    // A copy: a listener may remove itself while being told.
    const auto toNotify = listeners;
    for (IDeformListener* listener : toNotify)
        listener->OnDeformed();
}

} // namespace Construction

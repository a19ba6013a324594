/*
 * Keeps a list of the objects counted as inside and fires one callback on arrival, another on
 * departure. Entry adds to the list and exit removes from it, so a listed object that triggers
 * entry again is not reported twice.
 */
#include "zones/FinishZone.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "zones/MovingObject.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(FinishZone) {
    t.Field("reachedObjects", &FinishZone::reachedObjects);
    t.Method("ClearActions", &FinishZone::ClearActions);
}

bool FinishZone::IsReached(const platform::GameObject* object) const {
    return std::any_of(reachedObjects.begin(), reachedObjects.end(),
                       [object](const auto& ref) { return ref.get() == object; });
}

void FinishZone::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    auto* moving = object->GetComponent<MovingObject>();
    // Without a reach callback the entry is not even recorded.
    if (!moving || !onReach || IsReached(object) || !moving->enabled()) return;
    reachedObjects.emplace_back(object);
    auto action = onReach; // the callback may replace its own slot
    action();
}

void FinishZone::OnTriggerExit(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    // Dead references are dropped on the way: an object destroyed inside never leaves.
    std::erase_if(reachedObjects,
                  [object](const auto& ref) { return !ref || ref.get() == object; });
    // Leaving needs no earlier count: an object that entered while its MovingObject was disabled
    // still fires onOut.
    if (object->GetComponent<MovingObject>() && onOut) {
        auto action = onOut;
        action();
    }
}

} // namespace Construction

/*
 * Tells its listeners about each content or part object that leaves the volume; listeners are
 * plain pointers and must unregister before they are destroyed.
 */
#include "materials/ContentLoseChecker.h"

#include "materials/Content.h"
#include "materials/PartOfContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(ContentLoseChecker) {}

void ContentLoseChecker::RemoveListener(IContentLose* listener) {
    auto found = std::find(loseListeners.begin(), loseListeners.end(), listener);
    if (found != loseListeners.end()) loseListeners.erase(found);
}

void ContentLoseChecker::OnTriggerExit(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    if (!object->GetComponent<Content>() && !object->GetComponent<PartOfContent>()) return;
    // Iterating over a copy keeps the loop valid when a listener adds or removes entries from
    // inside its callback.
    const auto listeners = loseListeners;
    for (IContentLose* listener : listeners)
        listener->OnContentLose();
}

} // namespace Construction

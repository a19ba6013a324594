/*
 * Relays deliveries to registered listeners and counts the tools over the zone. The listeners are
 * plain pointers that the zone does not own, so each must unregister before it is destroyed.
 */
#include "materials/UnloadingContentZone.h"

#include "platform/core/Reflect.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(UnloadingContentZone) {
    t.Field("contentType", &UnloadingContentZone::contentType);
    t.Field("highlight", &UnloadingContentZone::highlight);
    t.Method("ClearListeners", &UnloadingContentZone::ClearListeners);
}

void UnloadingContentZone::ReceiveContent(ContentType type) {
    contentType = type;
    // A copy: a listener that changes the list from inside a notification affects the next
    // delivery, not this one.
    const auto listeners = receiverListeners;
    for (IContentReceiveListener* listener : listeners)
        listener->OnContentReceive(type);
}

void UnloadingContentZone::SetToolOver(bool over) {
    // Held at zero so that an unmatched leave cannot cancel the next arrival. With two tools over
    // the zone, one leaving makes the count 1 and the highlight stays on.
    toolsOver = std::max(0, toolsOver + (over ? 1 : -1));
    if (platform::GameObject* shown = highlight.get()) shown->SetActive(toolsOver > 0);
}

void UnloadingContentZone::AddReceiveListener(IContentReceiveListener* listener) {
    if (!listener) return;
    // A listener listed twice would be told twice and count one delivery as two units.
    if (std::find(receiverListeners.begin(), receiverListeners.end(), listener) ==
        receiverListeners.end())
        receiverListeners.push_back(listener);
}

void UnloadingContentZone::RemoveReceiveListener(IContentReceiveListener* listener) {
    auto found = std::find(receiverListeners.begin(), receiverListeners.end(), listener);
    if (found != receiverListeners.end()) receiverListeners.erase(found);
}

} // namespace Construction

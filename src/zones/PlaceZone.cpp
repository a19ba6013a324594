/*
 * Counts its pieces down and tells the listeners when none remain. Start gathers the pieces and
 * gives each a callback leading to OnPieceCovered.
 */
#include "zones/PlaceZone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(PlaceZone) {
    t.Field("placeItems", &PlaceZone::placeItems);
    t.Field("remainingParts", &PlaceZone::remainingParts);
    t.Method("ClearListeners", &PlaceZone::ClearListeners);
}

void PlaceZone::AddPlaceListener(IPlaceListener* listener) {
    // Null is refused because OnPieceCovered calls the entries unchecked.
    if (!listener) return;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void PlaceZone::RemovePlaceListener(IPlaceListener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}

void PlaceZone::Start() {
    placeItems.clear();
    // Only pieces active now count; inactive ones stay out even if switched on later.
    for (PartOfPlaceItem* item : gameObject()->GetComponentsInChildren<PartOfPlaceItem>())
        placeItems.emplace_back(item);
    remainingParts = static_cast<int32_t>(placeItems.size());
    // The callbacks are stored in the pieces, so they hold a reference they can test instead of a
    // bare pointer to the zone.
    platform::Ref<PlaceZone> self(this);
    for (auto& item : placeItems)
        item->SetPlacerOutAction([self] {
            if (self) self->OnPieceCovered();
        });
}

void PlaceZone::OnPieceCovered() {
    --remainingParts;
    // With three pieces the count goes 2, 1, 0, and the third call gets past this line.
    if (remainingParts > 0) return;
    // A copy: a listener may remove itself while being told.
    const auto toNotify = listeners;
    for (IPlaceListener* listener : toNotify)
        listener->OnPlaceFinished();
}

} // namespace Construction

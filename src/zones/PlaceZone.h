#pragma once

#include "platform/core/Behaviour.h"
#include "zones/IPlaceListener.h"
#include "zones/PartOfPlaceItem.h"

#include <cstdint>
#include <vector>

namespace Construction {

/// A strip of ground made of pieces (PartOfPlaceItem below this object) that a placing
/// machine must cover. The pieces active on the zone's first frame are counted; when the
/// last of them is covered every listener is told once.
class PlaceZone : public platform::Behaviour {
    GW_OBJECT(PlaceZone, platform::Behaviour)
public:
    std::vector<IPlaceListener*> listeners;                 ///< no duplicates
    std::vector<platform::Ref<PartOfPlaceItem>> placeItems; ///< gathered on the first frame
    int32_t remainingParts = 0;                             ///< pieces not yet covered

    /// Appends the listener unless it is already listed.
    void AddPlaceListener(IPlaceListener* listener);
    /// Removes the listener's first occurrence, if any.
    void RemovePlaceListener(IPlaceListener* listener);
    void ClearListeners() { listeners.clear(); }

    void Start() override;

private:
    void OnPieceCovered();
};

} // namespace Construction

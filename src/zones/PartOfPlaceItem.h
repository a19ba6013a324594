#pragma once

#include "platform/core/Behaviour.h"
#include "zones/PlacerMech.h"

#include <functional>

namespace Construction {

/// One piece of a PlaceZone, with its own trigger volume. A placer that enters it while
/// placing covers it when it leaves: the piece is switched off and reports.
class PartOfPlaceItem : public platform::Behaviour {
    GW_OBJECT(PartOfPlaceItem, platform::Behaviour)
public:
    std::function<void()> onPlacerOut;   ///< fired when the covering placer leaves
    platform::Ref<PlacerMech> curPlacer; ///< the placer that entered while placing

    void SetPlacerOutAction(std::function<void()> action) { onPlacerOut = std::move(action); }
    void ClearPlacerOutAction() { onPlacerOut = nullptr; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

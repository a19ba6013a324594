/*
 * Remembers the first placer that enters while placing; when that same placer leaves, the piece
 * switches off and reports. Other placers coming and going meanwhile change nothing.
 */
#include "zones/PartOfPlaceItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(PartOfPlaceItem) {
    t.Field("curPlacer", &PartOfPlaceItem::curPlacer);
    t.Method("ClearPlacerOutAction", &PartOfPlaceItem::ClearPlacerOutAction);
}

void PartOfPlaceItem::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    auto* placer = object->GetComponent<PlacerMech>();
    // IsPlacing is read only on entry, so a placer that stops placing inside still covers the
    // piece on leaving.
    if (placer && !curPlacer && placer->IsPlacing) curPlacer = placer;
    platform::Log::Info("OnTriggerEnter with object: " + object->name);
}

void PartOfPlaceItem::OnTriggerExit(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    platform::Log::Info("OnTriggerExit with object: " + object->name);
    auto* placer = object->GetComponent<PlacerMech>();
    if (!placer || !curPlacer || placer != curPlacer.get()) return;
    // The state is settled before the callback runs.
    curPlacer.Reset();
    gameObject()->SetActive(false);
    if (onPlacerOut) {
        auto action = onPlacerOut;
        action();
    }
}

} // namespace Construction

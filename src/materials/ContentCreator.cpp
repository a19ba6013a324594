/*
 * Grows one heap from the deliveries into a zone. Awake registers with the assigned zone or one
 * found among the children, and OnDestroy unregisters, because the zone holds a plain pointer to
 * this listener.
 */
#include "materials/ContentCreator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ContentCreator) {
    t.Field("hillContent", &ContentCreator::hillContent);
    t.Field("zone", &ContentCreator::zone);
    t.Field("hideZoneAfterFill", &ContentCreator::hideZoneAfterFill);
}

void ContentCreator::Awake() {
    if (!zone) zone = GetComponentInChildren<UnloadingContentZone>();
    if (zone) zone->AddReceiveListener(this);
}

void ContentCreator::OnDestroy() {
    if (zone) zone->RemoveReceiveListener(this);
}

void ContentCreator::OnContentReceive(ContentType contentType) {
    if (!hillContent || hillContent->Type() != contentType) return;
    hillContent->Receive();
    // Checked after the unit is added, so the delivery that completes the heap also hides the
    // zone.
    if (hideZoneAfterFill && hillContent->IsFilled() && zone) zone->gameObject()->SetActive(false);
}

} // namespace Construction

/*
 * Tells registered listeners when a drill enters the zone and when it reaches the required depth.
 * Entry comes from the zone's own trigger; depth comes from a child DrillMaxLevel, through the
 * callback that Start installs.
 */
#include "zones/DrillZone.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "zones/Drill.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(DrillZone) {
    t.Field("drillMax", &DrillZone::drillMax);
    t.Method("ClearListeners", &DrillZone::ClearListeners);
}

void DrillZone::AddReceiveListener(IDrillListener* listener) {
    if (!listener) return;
    // A listener added twice is kept once, so it hears each event once and one removal is enough.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void DrillZone::RemoveReceiveListener(IDrillListener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}

void DrillZone::Start() {
    // Switched-off depth triggers count too: the scene may switch one on later.
    drillMax = gameObject()->GetComponentInChildren<DrillMaxLevel>(true);
    // Without a depth trigger the zone still reports entry.
    if (!drillMax) return;
    platform::Ref<DrillZone> self(this);
    drillMax->SetDrillEnterCallback([self] {
        if (self) self->OnDepthReached();
    });
}

void DrillZone::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->GetComponent<Drill>()) return;
    platform::Log::Info("Enter to drill zone");
    const auto toNotify = listeners; // a listener may remove itself while told
    for (IDrillListener* listener : toNotify)
        listener->OnEnterDrillZone();
}

void DrillZone::OnDepthReached() {
    // Told from a copy, so a listener may change the list during its call; one removed meanwhile
    // is still told this round.
    const auto toNotify = listeners;
    for (IDrillListener* listener : toNotify)
        listener->OnDrilled();
}

} // namespace Construction

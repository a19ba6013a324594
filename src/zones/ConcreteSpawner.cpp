/*
 * Remembers the first fill zone entered and ignores others until that one is left.
 */
#include "zones/ConcreteSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(ConcreteSpawner) { t.Field("nearZone", &ConcreteSpawner::nearZone); }

void ConcreteSpawner::OnTriggerEnter(platform::Collider& other) {
    auto* zone = other.gameObject()->GetComponent<ConcreteFillZone>();
    if (!zone || nearZone) return;
    platform::Log::Info("Found concrete zone!");
    nearZone = zone;
}

void ConcreteSpawner::OnTriggerExit(platform::Collider& other) {
    auto* zone = other.gameObject()->GetComponent<ConcreteFillZone>();
    // Zones may overlap, so leaving one that was ignored on entry must not clear the remembered
    // zone.
    if (!zone || zone != nearZone.get()) return;
    nearZone.Reset();
    platform::Log::Info("Lost concrete zone!");
}

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "zones/ConcreteFillZone.h"

namespace Construction {

/// Notes which concrete fill zone a concrete machine is over.
class ConcreteSpawner : public platform::Behaviour {
    GW_OBJECT(ConcreteSpawner, platform::Behaviour)
public:
    platform::Ref<ConcreteFillZone> nearZone; ///< the zone below the machine, or none

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

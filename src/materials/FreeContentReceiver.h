#pragma once

#include "materials/UnloadingContentZone.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// Turns its zone into a drop-off point for loose cargo: content falling in is delivered and
/// consumed.
class FreeContentReceiver : public platform::Behaviour {
    GW_OBJECT(FreeContentReceiver, platform::Behaviour)
public:
    platform::Ref<UnloadingContentZone> zone;

    void Awake() override { zone = GetComponent<UnloadingContentZone>(); }
    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace Construction

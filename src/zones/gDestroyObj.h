#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

#include <functional>

namespace Construction {

/// A destructible object (a wall, a building part). Hit by a body carrying a Destroyer it
/// switches itself off, fires its callback, plays a copy of its destruction effect at the
/// point of contact and shows its rubble.
class gDestroyObj : public platform::Behaviour {
    GW_OBJECT(gDestroyObj, platform::Behaviour)
public:
    std::function<void()> onDestroy; ///< fired on destruction; one slot, empty by default
    /// The effect's template; after the hit, the copy that was spawned and played.
    platform::Ref<platform::ParticleSystem> destroyEffects;
    platform::Ref<platform::GameObject> buildingGarbage; ///< rubble shown after the hit, or none

    void OnCollisionEnter(const platform::Collision& collision) override;
};

} // namespace Construction

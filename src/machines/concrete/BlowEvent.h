#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace platform {
class ParticleSystem;
}

namespace Construction {

/// Starts an effect where its object stands, shortly after the object is switched on: a
/// burst of concrete at a boom's end, dust where a load lands. A copy of an effect that ends
/// by itself is removed once its last particle has died, so that switching the object on and
/// off again and again leaves nothing behind.
class BlowEvent : public platform::Behaviour {
    GW_OBJECT(BlowEvent, platform::Behaviour)
public:
    /// Seconds between the object coming on and the effect starting.
    static constexpr float kDelay = 0.5f;

    /// The effect to copy; once spawned, the copy.
    platform::Ref<platform::ParticleSystem> blowingEffects;
    /// The effect every blow copies: the one first set, so that a later blow does not copy
    /// an earlier copy.
    platform::Ref<platform::ParticleSystem> effectTemplate;

    /// Stops the spawned effect (with its children) and takes its particle system away.
    void DisableEffects();

    void OnEnable() override;

private:
    platform::Routine Blow();
};

} // namespace Construction

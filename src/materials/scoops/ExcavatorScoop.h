#pragma once

#include "materials/scoops/ScoopControl.h"
#include "materials/scoops/ScoopState.h"
#include "platform/render/ParticleSystem.h"

namespace Construction {

/// An excavator bucket, turning about its forward axis. A scooping movement curls the bucket
/// below ANGLE_FOR_UPPED in the material and lifts it above ANGLE_FOR_FILLED; a dumping movement
/// opens it below ANGLE_FOR_DOWNED again.
class ExcavatorScoop : public ScoopControl {
    GW_OBJECT(ExcavatorScoop, ScoopControl)
public:
    static constexpr float ANGLE_FOR_UPPED = 35;  ///< degrees
    static constexpr float ANGLE_FOR_FILLED = 80; ///< degrees
    static constexpr float ANGLE_FOR_DOWNED = 70; ///< degrees

    ScoopState state = ScoopState::Initialed;
    platform::Ref<platform::ParticleSystem> groundParticle; ///< played on each delivery

    bool CheckForReceiveContent() override;
    bool CheckForGiveContent() override;
    void OnEmpty() override;
};

} // namespace Construction

#pragma once

#include "materials/scoops/ScoopControl.h"
#include "materials/scoops/ScoopState.h"
#include "platform/render/ParticleSystem.h"

namespace Construction {

/// The bucket door of a quarry machine, turning about its forward axis. Like an excavator
/// bucket, but with thresholds a template may set; with the defaults the dumping threshold lies
/// above the scooping one, so a door that has just picked up delivers at once over a zone.
class QuarryExcavatorDoor : public ScoopControl {
    GW_OBJECT(QuarryExcavatorDoor, ScoopControl)
public:
    float ANGLE_FOR_UPPED = 65;   ///< degrees
    float ANGLE_FOR_FILLED = 80;  ///< degrees
    float ANGLE_FOR_DOWNED = 110; ///< degrees
    ScoopState state = ScoopState::Initialed;
    platform::Ref<platform::ParticleSystem> groundParticle; ///< played on each delivery

    bool CheckForReceiveContent() override;
    bool CheckForGiveContent() override;
    void OnEmpty() override;
};

} // namespace Construction

#pragma once

#include "materials/scoops/ScoopControl.h"
#include "materials/scoops/ScoopState.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

namespace Construction {

/// The bucket door of a quarry machine, turning about its forward axis. Like an excavator
/// bucket, but with thresholds a template may set; with the defaults the dumping threshold lies
/// above the scooping one, so a door that has just picked up delivers at once over a zone.
///
/// A template may name the dipper's bottom `door`: each delivery swings it open about its
/// local z by `doorOpenAngle` degrees, holds it open for `doorOpenSeconds` and closes it,
/// at `doorSpeed` degrees per second both ways.
class QuarryExcavatorDoor : public ScoopControl {
    GW_OBJECT(QuarryExcavatorDoor, ScoopControl)
public:
    float ANGLE_FOR_UPPED = 65;   ///< degrees
    float ANGLE_FOR_FILLED = 80;  ///< degrees
    float ANGLE_FOR_DOWNED = 110; ///< degrees
    ScoopState state = ScoopState::Initialed;
    platform::Ref<platform::ParticleSystem> groundParticle; ///< played on each delivery
    platform::Ref<platform::Transform> door; ///< the bottom door, hinged about its local z
    float doorOpenAngle = -75;               ///< degrees about the door's local z when open
    float doorOpenSeconds = 1.5f;            ///< s the door stays open after a delivery
    float doorSpeed = 150;                   ///< degrees per second opening and closing

    /// How far the door is open now, 0 (shut) to 1 (open).
    float DoorOpening() const { return doorOpenAngle != 0 ? doorTurned_ / doorOpenAngle : 0; }

    bool CheckForReceiveContent() override;
    bool CheckForGiveContent() override;
    void OnEmpty() override;
    void Start() override;
    void Update() override;

private:
    platform::Quaternion doorShut_;
    float doorTurned_ = 0; ///< degrees turned from shut towards doorOpenAngle
    float doorHeld_ = 0;   ///< s left open
};

} // namespace Construction

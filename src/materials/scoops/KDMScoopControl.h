#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace platform {
class Collider;
}

namespace Construction {

/// The bucket wheel of the digging machine: while switched on it turns about its local x
/// axis at `speed` degrees a second and its ground trigger lets the cutting deformer work.
/// ActivateScope switches it and keeps the wheel's own collider off while it digs.
class KDMScoopControl : public platform::Behaviour {
    GW_OBJECT(KDMScoopControl, platform::Behaviour)
public:
    platform::Ref<platform::Transform> Scoop;         ///< the wheel
    bool isScoopActive = false;                       ///< the wheel turns and digs
    bool underGround = false;                         ///< set by the ground trigger
    float speed = 0.5f;                               ///< degrees a second
    platform::Ref<platform::Collider> ScoopeCollider; ///< a collider of the wheel
    platform::Vector3 tempV;                          ///< the wheel's local angles as driven

    /// Switches the wheel on or off; its collider is on exactly while the wheel stands.
    void ActivateScope();

    void Start() override;
    void Update() override;
};

} // namespace Construction

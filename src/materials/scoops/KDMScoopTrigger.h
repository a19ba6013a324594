#pragma once

#include "ground/Deformer.h"
#include "materials/scoops/KDMScoopControl.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// The trigger volume of a bucket wheel: while the running wheel is in ground (colliders tagged
/// "Ground") it marks the wheel as under ground and lets its deformer cut; when the ground
/// contact ends it stops both, running or not.
class KDMScoopTrigger : public platform::Behaviour {
    GW_OBJECT(KDMScoopTrigger, platform::Behaviour)
public:
    platform::Ref<Deformer> deformer;            ///< on the same object
    platform::Ref<KDMScoopControl> scoopControl; ///< on this object or the nearest ancestor

    void Awake() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

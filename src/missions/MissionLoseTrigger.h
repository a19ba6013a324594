#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace Construction {

/// A forbidden volume: the mission fails each time a collider tagged playerTag enters it.
class MissionLoseTrigger : public platform::Behaviour {
    GW_OBJECT(MissionLoseTrigger, platform::Behaviour)
public:
    std::string playerTag; ///< the tag of the colliders that fail the mission

    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace Construction

#pragma once

#include "platform/core/Asset.h"
#include "profile/CarsConfig.h"
#include "profile/MissionConfig.h"

#include <vector>

namespace Construction {

/// The missions of one contract in play order, as the mission list shows them
/// (configuration asset).
class MissionsConfig : public platform::ScriptableObject {
    GW_OBJECT(MissionsConfig, platform::ScriptableObject)
public:
    int contractId = 0; ///< the contract it belongs to; informative
    std::vector<MissionConfig> missions;

    /// The picture of a mission button: the sprite of the first vehicle entry of the
    /// mission's type, else the mission's own.
    static const std::string& ButtonSprite(const MissionConfig& mission, const CarsConfig* cars);
};

} // namespace Construction

#pragma once

#include "platform/core/FieldTraits.h"

namespace Construction {

/// The player's progress in one contract, as stored in the profile file.
struct ContractData {
    int id = 0;
    bool locked = true;
    bool finished = false;
    int maxUnlockedMission = 0; ///< highest 0-based mission index the player may start

    static void Reflect(platform::TypeBuilder<ContractData>& t) {
        t.Field("id", &ContractData::id);
        t.Field("locked", &ContractData::locked);
        t.Field("finished", &ContractData::finished);
        t.Field("maxUnlockedMission", &ContractData::maxUnlockedMission);
    }
    bool operator==(const ContractData&) const = default;
};

} // namespace Construction

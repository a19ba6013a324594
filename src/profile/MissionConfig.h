#pragma once

#include "platform/core/FieldTraits.h"
#include "profile/CarType.h"

#include <string>

namespace Construction {

/// One mission as the menu shows it.
struct MissionConfig {
    CarType carType = CarType::None;
    std::string sprite; ///< content path of the button picture when no vehicle entry has one

    static void Reflect(platform::TypeBuilder<MissionConfig>& t) {
        t.Field("carType", &MissionConfig::carType);
        t.Field("sprite", &MissionConfig::sprite);
    }
};

} // namespace Construction

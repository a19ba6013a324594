#pragma once

#include "platform/core/FieldTraits.h"
#include "platform/core/Object.h"
#include "profile/CarType.h"

#include <string>

namespace Construction {

/// One vehicle the game offers: what is spawned, its controls, its name and its price.
struct CarConfig {
    CarType carType = CarType::None;
    platform::Ref<platform::Template> carTemplate;    ///< the vehicle, spawned by missions
    platform::Ref<platform::Template> carGuiTemplate; ///< its on-screen controls
    std::string name;                                 ///< localisation key of the display name
    std::string sprite;                               ///< content path of its picture
    int cost = 0;                                     ///< price in the shop

    static void Reflect(platform::TypeBuilder<CarConfig>& t) {
        t.Field("carType", &CarConfig::carType);
        t.Field("carTemplate", &CarConfig::carTemplate);
        t.Field("carGuiTemplate", &CarConfig::carGuiTemplate);
        t.Field("name", &CarConfig::name);
        t.Field("sprite", &CarConfig::sprite);
        t.Field("cost", &CarConfig::cost);
    }
};

} // namespace Construction

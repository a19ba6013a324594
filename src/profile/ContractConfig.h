#pragma once

#include "platform/core/FieldTraits.h"
#include "platform/core/Object.h"
#include "profile/CarType.h"
#include "profile/MissionsConfig.h"

#include <string>
#include <vector>

namespace Construction {

/// One contract as the menu offers it.
struct ContractConfig {
    int id = 0;         ///< the same id as the contract in contractTemplate and its profile record
    std::string sprite; ///< content path of the contract button's picture
    platform::Ref<platform::Template> contractTemplate; ///< the contract, built in the game scene
    std::string contractName;                           ///< localisation key of its title
    platform::Ref<MissionsConfig> missionsConfig;
    std::vector<CarType> needCars; ///< vehicles to own before it opens while levels lock

    static void Reflect(platform::TypeBuilder<ContractConfig>& t) {
        t.Field("id", &ContractConfig::id);
        t.Field("sprite", &ContractConfig::sprite);
        t.Field("contractTemplate", &ContractConfig::contractTemplate);
        t.Field("contractName", &ContractConfig::contractName);
        t.Field("missionsConfig", &ContractConfig::missionsConfig);
        t.Field("needCars", &ContractConfig::needCars);
    }
};

} // namespace Construction

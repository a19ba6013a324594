#pragma once

#include "platform/core/Asset.h"
#include "profile/ContractConfig.h"

#include <vector>

namespace Construction {

/// The contracts of the game in unlock order (configuration asset).
class ContractsConfig : public platform::ScriptableObject {
    GW_OBJECT(ContractsConfig, platform::ScriptableObject)
public:
    std::vector<ContractConfig> contracts;

    /// The first contract with that id, or null.
    const ContractConfig* GetContractConfig(int id) const;
};

} // namespace Construction

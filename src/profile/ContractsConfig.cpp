/*
 * Finds a contract by linear scan; the result points into contracts and can dangle once that
 * vector changes.
 */
#include "profile/ContractsConfig.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ContractsConfig) { t.Field("contracts", &ContractsConfig::contracts); }

const ContractConfig* ContractsConfig::GetContractConfig(int id) const {
    for (const ContractConfig& contract : contracts)
        if (contract.id == id) return &contract;
    return nullptr;
}

} // namespace Construction

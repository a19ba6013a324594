/*
 * Story effects and a precondition that act on the player profile; StoryStep tests the condition
 * before reacting and runs the actions when the step finishes.
 */
#include "story/StoryActions.h"

#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(CarUnlockAction) { t.Field("unlockCars", &CarUnlockAction::unlockCars); }
GW_REFLECT(ChangeMoneyAction) { t.Field("money", &ChangeMoneyAction::money); }
GW_REFLECT(ContractFinishedCondition) {
    t.Field("contractId", &ContractFinishedCondition::contractId);
}

void CarUnlockAction::Action() {
    for (CarType car : unlockCars)
        PlayerProfile::Instance()->UnlockCar(CarTypeName(car), true);
}

void ChangeMoneyAction::Action() { PlayerProfile::Instance()->ChangeMoney(money, true); }

bool ContractFinishedCondition::CheckCondition() {
    ContractData* record = PlayerProfile::Instance()->GetContractData(contractId);
    // A null record counts as not finished, so the step does not react.
    return record && record->finished;
}

} // namespace Construction

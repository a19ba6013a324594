#pragma once

#include "platform/core/Behaviour.h"
#include "profile/CarType.h"
#include "story/StoryTypes.h"

#include <vector>

namespace Construction {

/// Offers vehicles in the shop when its story step ends.
class CarUnlockAction : public platform::Behaviour, public IStoryAction {
    GW_OBJECT(CarUnlockAction, platform::Behaviour)
public:
    std::vector<CarType> unlockCars;
    void Action() override;
};

/// Gives (or, negative, takes) money when its story step ends.
class ChangeMoneyAction : public platform::Behaviour, public IStoryAction {
    GW_OBJECT(ChangeMoneyAction, platform::Behaviour)
public:
    int money = 0;
    void Action() override;
};

/// Holds once the contract is finished.
class ContractFinishedCondition : public platform::Behaviour, public IPrevCondition {
    GW_OBJECT(ContractFinishedCondition, platform::Behaviour)
public:
    int contractId = 0;
    bool CheckCondition() override;
};

} // namespace Construction

/*
 * Shows what finishing the current contract will pay, the balance after it and what it opens, then
 * passes control on through a stored continuation. Summarise only reads the profile and the
 * mission state, and OnShow copies its texts into whichever labels are set. OnMenuClick requests
 * the advert and the menu scene before it runs the continuation, which SetClickAction must have
 * stored by then.
 */
#include "screens/ScreenContractCompleted.h"

#include "missions/MissionController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenLoading.h"
#include "screens/menus/MenuRules.h"
#include "services/LocalizationService.h"
#include "services/ZQAdsManager.h"

namespace Construction {

GW_REFLECT(ScreenContractCompleted) {
    t.Field("rewardText", &ScreenContractCompleted::rewardText);
    t.Field("moneyText", &ScreenContractCompleted::moneyText);
    t.Field("unlockText", &ScreenContractCompleted::unlockText);
    t.Field("contractsConfig", &ScreenContractCompleted::contractsConfig);
    t.Method("OnMenuClick", &ScreenContractCompleted::OnMenuClick);
}

ScreenContractCompleted::Summary ScreenContractCompleted::Summarise() const {
    Summary summary;
    MissionController* missions = MissionController::Find();
    Contract* contract = missions ? missions->CurrentContract() : nullptr;
    if (!contract) return summary;
    PlayerProfile* profile = PlayerProfile::Instance();
    // The reward is paid when the player leaves this screen; it shows what will be paid.
    const int reward = missions->RewardDue();
    const ContractData* record = profile->GetContractData(contract->Id());
    // A contract without a record counts as not finished yet.
    const bool firstTime = !(record && record->finished);
    summary.reward = firstTime ? FormatMenuText("contract.reward", {MoneyText(reward)})
                               : MenuText("contract.rewardPaidBefore");
    // With 500 money and a reward of 200 due, the amount shown is 700.
    summary.money = FormatMenuText("contract.money", {MoneyText(profile->Money() + reward)});
    // Finishing a contract opens the next one by number.
    const int nextId = contract->Id() + 1;
    // Null when no config is set or the lookup finds nothing; a first finish then shows the
    // all-done text.
    const ContractConfig* next =
        contractsConfig ? contractsConfig->GetContractConfig(nextId) : nullptr;
    if (!firstTime) return summary; // it opened what it opens the first time
    if (next)
        summary.unlocked = FormatMenuText("contract.unlocked",
                                          {std::to_string(nextId), MenuText(next->contractName)});
    else
        summary.unlocked = MenuText("contract.allDone");
    return summary;
}

void ScreenContractCompleted::OnShow() {
    platform::Audio::PlayInterface("audio/success.wav", 0.8f);
    Summary summary = Summarise();
    if (platform::Text* text = rewardText.get()) text->SetText(summary.reward);
    if (platform::Text* text = moneyText.get()) text->SetText(summary.money);
    if (platform::Text* text = unlockText.get()) {
        text->SetText(summary.unlocked);
        // A repeated contract leaves this text empty and hides its object; a later show with text
        // switches it on again.
        text->gameObject()->SetActive(!summary.unlocked.empty());
    }
}

void ScreenContractCompleted::OnMenuClick() {
    ZQAdsManager::RequestInterstitial();
    ScreenLoading::LeaveForMenu();
    // Taken out first: a second click pays nothing twice.
    auto action = std::move(onClick);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly. Clearing
    // before the call also keeps any new action that the continuation stores.
    onClick = nullptr;
    if (action) action();
}

} // namespace Construction

/*
 * Builds the contract list and routes presses on it. Start creates the buttons from the config,
 * each carrying two callbacks into this object. An unlocked button leads to OpenContract, which
 * shows either the missions or the needed-vehicles pop-up; a locked one leads to ShowLockedReason,
 * which puts the text from LockedReason in the dialog.
 */
#include "screens/menus/ContractsGUI.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/ContractButton.h"
#include "screens/menus/MenuRules.h"
#include "screens/menus/MissionsGUI.h"
#include "screens/menus/PopupUI.h"
#include "story/StoryController.h"

namespace Construction {

GW_REFLECT(ContractsGUI) {
    t.Field("contractButtonTemplate", &ContractsGUI::contractButtonTemplate);
    t.Field("contractsConfig", &ContractsGUI::contractsConfig);
    t.Field("missionsMenu", &ContractsGUI::missionsMenu);
    t.Field("missionsGuiControl", &ContractsGUI::missionsGuiControl);
    t.Field("popupUI", &ContractsGUI::popupUI);
    t.Field("messageDialog", &ContractsGUI::messageDialog);
    t.Field("messageText", &ContractsGUI::messageText);
    t.Field("cashText", &ContractsGUI::cashText);
    t.Method("GenerateContracts", &ContractsGUI::GenerateContracts);
}

void ContractsGUI::Start() {
    GenerateContracts();
    // Init, not SetScore, so the page opens with the amount in place instead of rolling to it.
    if (AnimatedScore* cash = cashText.get()) cash->Init(PlayerProfile::Instance()->Money());
    StoryController::Raise(StoryEvent::ContractsOpened);
}

void ContractsGUI::GenerateContracts() {
    ContractsConfig* config = contractsConfig.get();
    platform::Template* source = contractButtonTemplate.get();
    if (!config || !source) {
        platform::Log::Error("Contract list: contractsConfig or contractButtonTemplate is not set");
        return;
    }
    for (const ContractConfig& contract : config->contracts) {
        platform::GameObject* copy = platform::Instantiate(*source, transform());
        // A copy that cannot be made costs only its own entry; the loop goes on with the next
        // contract.
        if (!copy) continue;
        NameMenuItem(*copy, std::to_string(contract.id));
        ContractButton* button = copy->GetComponent<ContractButton>();
        if (!button) {
            platform::Log::Error("Contract list: the button template has no ContractButton");
            continue;
        }
        // The callbacks run at a later press, so they hold a Ref and check it then; if the list is
        // gone, the press does nothing.
        platform::Ref<ContractsGUI> self(this);
        // Must come before the button's Start, which reads the contract, title and picture set
        // here.
        button->Init(contract, contract.sprite, [self](const ContractConfig& opened) {
            if (ContractsGUI* gui = self.get()) gui->OpenContract(opened);
        });
        button->onLockedClick = [self](const ContractConfig& pressed) {
            if (ContractsGUI* gui = self.get()) gui->ShowLockedReason(pressed);
        };
    }
}

void ContractsGUI::OpenContract(const ContractConfig& contractConfig) {
    // Missing vehicles hold a contract back only while menu levels are locked. With one of two
    // needed vehicles owned, the pop-up appears; with MenuLevelsLocked() false, the missions open
    // all the same.
    if (!IsAllCarsExist(contractConfig) && MenuLevelsLocked()) {
        ShowPopup(contractConfig);
        return;
    }
    platform::Log::Info("Open contract with id=" + std::to_string(contractConfig.id));
    if (platform::GameObject* menu = missionsMenu.get()) menu->SetActive(true);
    if (MissionsGUI* missions = missionsGuiControl.get()) missions->Init(contractConfig);
}

void ContractsGUI::ShowPopup(const ContractConfig& contractConfig) {
    if (PopupUI* popup = popupUI.get()) popup->Show(contractConfig);
}

void ContractsGUI::ShowLockedReason(const ContractConfig& contractConfig) {
    std::string reason = LockedReason(contractConfig);
    platform::Log::Info("Contract " + std::to_string(contractConfig.id) + " is locked: " + reason);
    ShowMenuMessage(messageDialog.get(), messageText.get(), reason);
}

std::string ContractsGUI::LockedReason(const ContractConfig& contractConfig) const {
    // Contract 3 looks up contract 2 and puts "2" and its title into the message. If the config
    // has no contract with the previous number, or is not set, the general text is used.
    const int previousId = contractConfig.id - 1;
    const ContractConfig* previous =
        contractsConfig ? contractsConfig->GetContractConfig(previousId) : nullptr;
    if (!previous) return MenuText("menu.lockedContractLater");
    return FormatMenuText("menu.lockedContract",
                          {std::to_string(previousId), MenuText(previous->contractName)});
}

bool ContractsGUI::IsAllCarsExist(const ContractConfig& contractConfig) const {
    PlayerProfile* profile = PlayerProfile::Instance();
    // The profile is asked by vehicle name, so each CarType is converted first; one missing
    // vehicle settles the answer.
    for (CarType car : contractConfig.needCars)
        if (!profile->IsCarPurchased(CarTypeName(car))) return false;
    return true;
}

} // namespace Construction

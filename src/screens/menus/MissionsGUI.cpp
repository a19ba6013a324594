/*
 * Builds the mission buttons of one contract and acts on their presses. Init stores the contract
 * and generates the list; an open mission leads to LoadMission, a locked one to ShowLockedReason.
 * LoadMission leaves the chosen template and index in MissionController and then asks for the game
 * scene, while a contract without a template stays in the menu and shows a notice. Later presses
 * use the contract stored by Init.
 */
#include "screens/menus/MissionsGUI.h"

#include "frame/GameManager.h"
#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenLoading.h"
#include "screens/menus/MenuRules.h"
#include "screens/menus/MissionButton.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(MissionsGUI) {
    t.Field("missionButtonTemplate", &MissionsGUI::missionButtonTemplate);
    t.Field("carsConfig", &MissionsGUI::carsConfig);
    t.Field("unavailableNotice", &MissionsGUI::unavailableNotice);
    t.Field("messageDialog", &MissionsGUI::messageDialog);
    t.Field("messageText", &MissionsGUI::messageText);
    t.Method("GenerateMissions", &MissionsGUI::GenerateMissions);
    t.Method("LoadMission", &MissionsGUI::LoadMission);
}

void MissionsGUI::Init(const ContractConfig& contract) {
    contractInfo = contract;
    // The notice may still be on from a contract opened earlier, so it is hidden before the new
    // list appears.
    if (platform::GameObject* notice = unavailableNotice.get()) notice->SetActive(false);
    GenerateMissions();
}

void MissionsGUI::GenerateMissions() {
    ClearMenuItems(missionButtons);

    MissionsConfig* missions = contractInfo.missionsConfig.get();
    if (!missions) {
        platform::Log::Error("Contract " + std::to_string(contractInfo.id) +
                             " has no missions config");
        return;
    }
    platform::Template* source = missionButtonTemplate.get();
    if (!source) {
        platform::Log::Error("Mission list: missionButtonTemplate is not set");
        return;
    }
    for (size_t i = 0; i < missions->missions.size(); ++i) {
        const MissionConfig& mission = missions->missions[i];
        // The vehicle's picture comes first; the mission's own sprite is used when the type has no
        // entry or its entry has no picture.
        std::string picture = GetCarSprite(mission.carType);
        if (picture.empty()) picture = mission.sprite;
        platform::GameObject* copy = platform::Instantiate(*source, transform());
        if (!copy) continue;
        // Object names count from 1 and callbacks from 0: the first button's name ends in "_1" and
        // it reports index 0.
        NameMenuItem(*copy, std::to_string(i + 1));
        if (MissionButton* button = copy->GetComponent<MissionButton>()) {
            platform::Ref<MissionsGUI> self(this);
            button->Init(contractInfo.id, static_cast<int>(i), picture, [self](int index) {
                if (MissionsGUI* gui = self.get()) gui->LoadMission(index);
            });
            // Init takes only the ordinary callback, so the locked one is set separately; without
            // it a locked button would stay silent.
            button->onLockedClick = [self](int index) {
                if (MissionsGUI* gui = self.get()) gui->ShowLockedReason(index);
            };
        } else {
            platform::Log::Error("Mission list: the button template has no MissionButton");
        }
        missionButtons.emplace_back(copy);
    }
}

void MissionsGUI::LoadMission(int index) {
    platform::Log::Info("Load mission by index =" + std::to_string(index));
    platform::Template* contract = contractInfo.contractTemplate.get();
    if (!contract) {
        // The game scene would open with nothing to play; say so and stay in the menu.
        platform::Log::Error("Contract " + std::to_string(contractInfo.id) +
                             " has no contract template: its missions cannot be played yet");
        if (platform::GameObject* notice = unavailableNotice.get()) notice->SetActive(true);
        return;
    }
    // The choice has to be in place before the scene is requested, because it is passed through
    // MissionController and not through LoadScene.
    MissionController::selectContractTemplate = contract;
    MissionController::selectMissionIndex = index;
    // The loading page is optional: without a GUIController or a ScreenLoading the scene is
    // requested all the same.
    if (GUIController* gui = platform::FindObjectOfType<GUIController>();
        gui && gui->FindScreen<ScreenLoading>())
        gui->showScreen<ScreenLoading>();
    platform::SceneManager::LoadScene(GameManager::GAME_SCENE_NAME);
}

void MissionsGUI::ShowLockedReason(int index) {
    // The first mission not yet won is the one to play; its number counts from 1.
    int next = 0;
    // With maxUnlockedMission at 2 the text names mission 3. No record, or a negative value, gives
    // 0 and so names mission 1.
    if (ContractData* data = PlayerProfile::Instance()->GetContractData(contractInfo.id))
        next = std::max(0, data->maxUnlockedMission);
    std::string reason = FormatMenuText("menu.lockedMission", {std::to_string(next + 1)});
    platform::Log::Info("Mission " + std::to_string(index + 1) + " is locked: " + reason);
    ShowMenuMessage(messageDialog.get(), messageText.get(), reason);
}

std::string MissionsGUI::GetCarSprite(CarType carType) const {
    if (CarsConfig* cars = carsConfig.get())
        if (const CarConfig* car = cars->GetCarConfig(carType)) return car->sprite;
    return {};
}

} // namespace Construction

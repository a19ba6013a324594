/*
 * Presents one mission as a button and passes a press on to one of two callbacks. Init only stores
 * values; Start turns them into the lock state, the caption and the picture, so Init has to run
 * before Start. Click relies on the lock state that Start worked out.
 */
#include "screens/menus/MissionButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenMissionText.h"
#include "screens/menus/MenuRules.h"

namespace Construction {

GW_REFLECT(MissionButton) {
    t.Field("lockImage", &MissionButton::lockImage);
    t.Field("missionImage", &MissionButton::missionImage);
    t.Field("missionButton", &MissionButton::missionButton);
    t.Field("caption", &MissionButton::caption);
    t.Method("Click", &MissionButton::Click);
}

void MissionButton::Init(int contract, int missionIndex, const std::string& levelIcon,
                         std::function<void(int)> callback) {
    contractId = contract;
    index = missionIndex;
    missionIcon = levelIcon;
    onClick = std::move(callback);
}

void MissionButton::Start() {
    // A contract the profile has no record of locks none of its missions: the contract
    // button already decides whether it can be opened at all.
    ContractData* data = PlayerProfile::Instance()->GetContractData(contractId);
    // Both numbers count from 0: with maxUnlockedMission at 2, indexes 0 to 2 stay open and index
    // 3 locks.
    locked = data && data->maxUnlockedMission < index && MenuLevelsLocked();
    if (locked)
        if (platform::Image* image = lockImage.get()) image->gameObject()->SetActive(true);
    if (platform::Text* text = caption.get())
        text->SetText(ScreenMissionText::MissionCaption(index + 1));
    if (platform::Image* image = missionImage.get()) image->sprite = missionIcon;
}

void MissionButton::Click() {
    // While locked, an unset onLockedClick means the press does nothing; it never falls back to
    // onClick.
    const auto& action = locked ? onLockedClick : onClick;
    if (action) action(index);
}

} // namespace Construction

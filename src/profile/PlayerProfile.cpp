#include "profile/PlayerProfile.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/UILocalization.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace Construction {

using platform::FileSystem;
using platform::Log;

namespace {

// Counters and money are stored as 32-bit numbers; a step beyond the range stops at the limit
// instead of wrapping round to the opposite sign.
int SaturatingAdd(int value, long long amount) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + amount,
                                                  std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

GW_REFLECT(PlayerProfile) {}

void PlayerProfile::Awake() {
    platform::DontDestroyOnLoad(gameObject());
    dataPath = platform::Paths::DataFile(DATA_FILE_NAME);
    Log::Info("Profile path: " + dataPath);
    BuildSaveFailureNotice();
}

void PlayerProfile::BuildSaveFailureNotice() {
    // A band at the top of the screen, above every screen of both scenes: it lives on the
    // profile's own object, which survives scene loads, and is shown only while saving fails.
    platform::GameObject* notice = platform::GameObject::Create("SaveFailureNotice", transform());
    notice->AddComponent<platform::RectTransform>();
    notice->AddComponent<platform::Canvas>()->sortOrder = 1000;

    platform::GameObject* band = platform::GameObject::Create("Band", notice->transform());
    auto* bandRect = band->AddComponent<platform::RectTransform>();
    // Narrower than the screen, so that the buttons in the top corners stay in sight.
    bandRect->anchorMin = {0.5f, 1};
    bandRect->anchorMax = {0.5f, 1};
    bandRect->pivot = {0.5f, 1};
    bandRect->sizeDelta = {1400, 130};
    auto* background = band->AddComponent<platform::Image>();
    background->color = platform::Color(0.55f, 0.08f, 0.05f, 0.92f);
    // The game stays playable under the notice.
    background->raycastTarget = false;

    platform::GameObject* label = platform::GameObject::Create("Text", band->transform());
    auto* labelRect = label->AddComponent<platform::RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {-80, -20};
    auto* text = label->AddComponent<platform::Text>();
    text->fontSize = 32;
    text->alignment = platform::TextAnchor::MiddleCenter;
    label->AddComponent<ZQ::Localization::UILocalization>()->_key = NOTICE_SAVE_FAILED;

    notice->SetActive(false);
    saveFailureNotice_ = notice;
}

void PlayerProfile::Start() {
    Load();
    UnlockContract(1, true);
}

void PlayerProfile::SetMoney(int newMoney, bool autoSave) {
    int oldMoney = money;
    money = newMoney;
    onChangeMoneyAction.Invoke(oldMoney, money);
    if (autoSave) Save();
}

void PlayerProfile::ChangeMoney(int amount, bool autoSave) {
    SetMoney(SaturatingAdd(money, amount), autoSave);
}

void PlayerProfile::SetHistoryStep(int stepId, bool autoSave) {
    Log::Info("Set history step " + std::to_string(stepId));
    currentHistoryStepId = stepId;
    if (autoSave) Save();
}

void PlayerProfile::FinishStory() {
    Log::Info("Story finished");
    storyFinished = true;
    Save();
}

ContractData& PlayerProfile::AddContractRecord(int contractId) {
    ContractData record;
    record.id = contractId;
    record.locked = false;
    contracts.push_back(record);
    return contracts.back();
}

void PlayerProfile::UnlockContract(int contractId, bool autoSave) {
    if (ContractData* record = GetContractData(contractId))
        record->locked = false;
    else
        AddContractRecord(contractId);
    if (autoSave) Save();
}

void PlayerProfile::FinishContract(int contractId, bool autoSave) {
    if (ContractData* record = GetContractData(contractId))
        record->finished = true;
    else
        AddContractRecord(contractId).finished = true;
    UnlockContract(SaturatingAdd(contractId, 1), true);
    if (autoSave) Save();
}

void PlayerProfile::FinishMission(int contractId, int missionNumber, bool autoSave) {
    if (ContractData* record = GetContractData(contractId))
        record->maxUnlockedMission =
            std::max(record->maxUnlockedMission, SaturatingAdd(missionNumber, 1));
    else
        AddContractRecord(contractId).maxUnlockedMission = SaturatingAdd(missionNumber, 1);
    failedMissionCount = 0;
    if (autoSave) Save();
}

void PlayerProfile::FailMission(bool autoSave) {
    failedMissionCount = SaturatingAdd(failedMissionCount, 1);
    if (autoSave) Save();
}

void PlayerProfile::ClearFailCounter(bool autoSave) {
    failedMissionCount = 0;
    if (autoSave) Save();
}

void PlayerProfile::AddCar(const std::string& carName, bool autoSave) {
    if (std::find(purchasedCars.begin(), purchasedCars.end(), carName) == purchasedCars.end())
        purchasedCars.push_back(carName);
    if (autoSave) Save();
}

void PlayerProfile::UnlockCar(const std::string& carName, bool autoSave) {
    avaliableCars.push_back(carName);
    if (autoSave) Save();
}

std::function<bool()>& PlayerProfile::DebugSwitch() {
    static std::function<bool()> debugSwitch;
    return debugSwitch;
}

namespace {
bool DebugSwitchOn() {
    const std::function<bool()>& debugSwitch = PlayerProfile::DebugSwitch();
    return debugSwitch && debugSwitch();
}
} // namespace

bool PlayerProfile::IsCarPurchased(const std::string& carName) const {
    if (DebugSwitchOn()) return true;
    return std::find(purchasedCars.begin(), purchasedCars.end(), carName) != purchasedCars.end();
}

bool PlayerProfile::IsCarLocked(const std::string& carName) const {
    if (DebugSwitchOn()) return false;
    return std::find(avaliableCars.begin(), avaliableCars.end(), carName) == avaliableCars.end();
}

ContractData* PlayerProfile::GetContractData(int contractId) {
    for (ContractData& record : contracts)
        if (record.id == contractId) return &record;
    return nullptr;
}

void PlayerProfile::InitNewProfile() { FromPlayerData(PlayerData::FirstStart()); }

PlayerData PlayerProfile::ToPlayerData() const {
    PlayerData data;
    data.money = money;
    data.contracts = contracts;
    data.purchasedCars = purchasedCars;
    data.avaliableCars = avaliableCars;
    data.currentHistoryStepId = currentHistoryStepId;
    data.storyFinished = storyFinished;
    data.failedMissingCount = failedMissionCount;
    return data;
}

void PlayerProfile::FromPlayerData(const PlayerData& data) {
    money = data.money;
    contracts = data.contracts;
    purchasedCars = data.purchasedCars;
    avaliableCars = data.avaliableCars;
    currentHistoryStepId = data.currentHistoryStepId;
    storyFinished = data.storyFinished;
    failedMissionCount = data.failedMissingCount;
}

void PlayerProfile::Load() {
    Log::Info("Load player profile");
    loaded_ = true;
    // A temporary file left by a write that was cut off (a crash, a full disk) is never the
    // profile: the real file or its backup still is.
    for (const char* ending : {".tmp", ".bak.tmp"}) {
        const std::string temporary = dataPath + ending;
        if (dataPath.empty() || !FileSystem::Exists(temporary)) continue;
        std::error_code error;
        if (std::filesystem::remove(temporary, error))
            Log::Warning("Removed an unfinished profile write: " + temporary);
        else
            Log::Warning("Cannot remove the unfinished profile write " + temporary + ": " +
                         error.message());
    }
    if (dataPath.empty()) {
        InitNewProfile();
        Save();
        return;
    }
    if (!FileSystem::Exists(dataPath)) {
        // Without a backup this is the first start. With one, the file was lost (deleted, or
        // a link into a folder that is gone): starting over would rotate the new profile into
        // the backup at the next save and destroy the player's progress.
        if (FileSystem::Exists(BackupPath())) {
            Log::Warning("The player profile " + dataPath + " is missing; its backup is read");
            RestoreFromBackup();
        } else
            InitNewProfile();
        Save();
        return;
    }
    std::string reason;
    std::optional<PlayerData> data;
    if (std::optional<std::string> text = FileSystem::ReadText(dataPath))
        data = PlayerData::FromJson(*text, &reason);
    else
        reason = "the file cannot be read";
    if (data) {
        FromPlayerData(*data);
        return;
    }
    RecoverFromUnreadableFile(reason);
}

void PlayerProfile::RecoverFromUnreadableFile(const std::string& reason) {
    keptAsidePath_ = KeepAside(dataPath);
    if (keptAsidePath_.empty()) {
        saveBlocked_ = true;
        Log::Error("The player profile " + dataPath + " cannot be read (" + reason +
                   ") and cannot be moved aside; progress will not be saved this run, so that "
                   "the file is not overwritten");
    } else {
        Log::Error("The player profile " + dataPath + " cannot be read (" + reason +
                   "); it was kept aside as " + keptAsidePath_);
    }
    if (FileSystem::Exists(BackupPath()))
        RestoreFromBackup();
    else {
        InitNewProfile();
        recoveryNotice_ = NOTICE_KEPT_ASIDE;
    }
    Save();
}

void PlayerProfile::RestoreFromBackup() {
    const std::string backup = BackupPath();
    std::string backupReason = "the file cannot be read";
    std::optional<PlayerData> restored;
    if (std::optional<std::string> text = FileSystem::ReadText(backup))
        restored = PlayerData::FromJson(*text, &backupReason);
    if (restored) {
        FromPlayerData(*restored);
        Log::Warning("Player profile restored from the backup " + backup);
        recoveryNotice_ = NOTICE_RESTORED;
        return;
    }
    // A bad backup is kept aside as well: the next save would otherwise turn the new profile
    // into the backup and the damaged copy would be gone.
    std::string backupKept = KeepAside(backup);
    if (backupKept.empty()) {
        saveBlocked_ = true;
        Log::Error("The profile backup " + backup + " cannot be read either (" + backupReason +
                   ") and cannot be moved aside; progress will not be saved this run");
    } else {
        Log::Error("The profile backup " + backup + " cannot be read either (" + backupReason +
                   "); it was kept aside as " + backupKept);
        if (keptAsidePath_.empty()) keptAsidePath_ = backupKept;
    }
    InitNewProfile();
    recoveryNotice_ = NOTICE_KEPT_ASIDE;
}

std::string PlayerProfile::BackupPath() const { return dataPath + ".bak"; }

std::string PlayerProfile::KeepAside(const std::string& path) {
    std::string target = FileSystem::KeptAsidePath(path);
    if (std::rename(path.c_str(), target.c_str()) == 0) return target;
    // Where renaming is refused, a copy still keeps the bytes safe.
    // The original is removed after the copy so that the next save cannot turn it into the
    // backup in place of the last good file.
    if (std::optional<std::string> text = FileSystem::ReadText(path))
        if (FileSystem::WriteAtomic(target, *text) && std::remove(path.c_str()) == 0) return target;
    return {};
}

PlayerProfile::SaveBatch::SaveBatch(PlayerProfile& profile) : profile_(&profile) {
    ++profile.saveBatchDepth_;
}

PlayerProfile::SaveBatch::~SaveBatch() {
    PlayerProfile* profile = profile_.get();
    if (!profile) return;
    if (--profile->saveBatchDepth_ == 0 && profile->saveHeldBack_) {
        profile->saveHeldBack_ = false;
        profile->Save();
    }
}

bool PlayerProfile::BuyCar(const std::string& carName, int cost) {
    if (cost < 0 || money < cost) return false;
    SaveBatch batch(*this);
    ChangeMoney(-cost, true);
    AddCar(carName, true);
    return true;
}

bool PlayerProfile::Save() {
    if (saveBatchDepth_ > 0) {
        saveHeldBack_ = true;
        return true;
    }
    std::string error;
    if (saveBlocked_)
        error = "the unreadable profile " + dataPath + " or its backup could not be kept aside";
    else if (dataPath.empty())
        error = "the profile has no file path";
    if (error.empty())
        FileSystem::EnsureDirectory(std::filesystem::path(dataPath).parent_path().string());
    if (error.empty() && FileSystem::WriteAtomic(dataPath, ToPlayerData().ToJson(), true, &error)) {
        if (!lastSaveError_.empty()) Log::Info("Player profile saved again");
        lastSaveError_.clear();
        ShowSaveFailure(false);
        return true;
    }
    // Every change tries again; a failure that lasts (a full disk) is logged once, not at
    // every change, and the player sees it on screen until a save succeeds.
    if (error != lastSaveError_) Log::Error("Cannot save the player profile: " + error);
    lastSaveError_ = error;
    ShowSaveFailure(true);
    return false;
}

void PlayerProfile::ShowSaveFailure(bool failing) {
    if (platform::GameObject* notice = saveFailureNotice_.get())
        if (notice->activeSelf() != failing) notice->SetActive(failing);
}

std::string PlayerProfile::TakeRecoveryNotice() { return std::exchange(recoveryNotice_, {}); }

} // namespace Construction

#include "profile/PlayerProfile.h"

#include "frame/GameManager.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "profile/CarType.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

namespace Construction {

using platform::FileSystem;
using platform::Log;

GW_REFLECT(PlayerProfile) {}

void PlayerProfile::Awake() {
    platform::DontDestroyOnLoad(gameObject());
    dataPath = platform::Paths::DataFile(DATA_FILE_NAME);
    Log::Info("Profile path: " + dataPath);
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
    // Money is stored as a 32-bit number; a sum beyond its range stops at the limit instead
    // of wrapping round to the opposite sign.
    long long sum = static_cast<long long>(money) + amount;
    sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
    SetMoney(static_cast<int>(sum), autoSave);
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
    UnlockContract(contractId + 1, true);
    if (autoSave) Save();
}

void PlayerProfile::FinishMission(int contractId, int missionNumber, bool autoSave) {
    if (ContractData* record = GetContractData(contractId))
        record->maxUnlockedMission = std::max(record->maxUnlockedMission, missionNumber + 1);
    else
        AddContractRecord(contractId).maxUnlockedMission = missionNumber + 1;
    failedMissionCount = 0;
    if (autoSave) Save();
}

void PlayerProfile::FailMission(bool autoSave) {
    ++failedMissionCount;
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

bool PlayerProfile::IsCarPurchased(const std::string& carName) const {
    if (GameManager::Instance()->IsDebug()) return true;
    return std::find(purchasedCars.begin(), purchasedCars.end(), carName) != purchasedCars.end();
}

bool PlayerProfile::IsCarLocked(const std::string& carName) const {
    if (GameManager::Instance()->IsDebug()) return false;
    return std::find(avaliableCars.begin(), avaliableCars.end(), carName) == avaliableCars.end();
}

ContractData* PlayerProfile::GetContractData(int contractId) {
    for (ContractData& record : contracts)
        if (record.id == contractId) return &record;
    return nullptr;
}

void PlayerProfile::InitNewProfile() {
    money = 1200000;
    contracts.clear();
    purchasedCars.clear();
    avaliableCars.clear();
    storyFinished = false;
    currentHistoryStepId = 0;
    failedMissionCount = 0;
    const CarType starters[] = {CarType::Truck, CarType::Excavator, CarType::CraneTower};
    for (CarType car : starters)
        purchasedCars.push_back(CarTypeName(car));
    for (CarType car : starters)
        avaliableCars.push_back(CarTypeName(car));
}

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
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        Log::Warning("Removed an unfinished profile write: " + temporary);
    }
    if (dataPath.empty() || !FileSystem::Exists(dataPath)) {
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
    keptAsidePath_ = KeepUnreadableFileAside();
    if (keptAsidePath_.empty()) {
        saveBlocked_ = true;
        Log::Error("The player profile " + dataPath + " cannot be read (" + reason +
                   ") and cannot be moved aside; progress will not be saved this run, so that "
                   "the file is not overwritten");
    } else {
        Log::Error("The player profile " + dataPath + " cannot be read (" + reason +
                   "); it was kept aside as " + keptAsidePath_);
    }

    const std::string backup = dataPath + ".bak";
    std::optional<PlayerData> restored;
    if (std::optional<std::string> text = FileSystem::ReadText(backup)) {
        std::string backupReason;
        restored = PlayerData::FromJson(*text, &backupReason);
        if (!restored)
            Log::Error("The profile backup " + backup + " cannot be read either (" + backupReason +
                       ")");
    }
    if (restored) {
        FromPlayerData(*restored);
        Log::Warning("Player profile restored from the backup " + backup);
        recoveryNotice_ = NOTICE_RESTORED;
    } else {
        InitNewProfile();
        recoveryNotice_ = NOTICE_KEPT_ASIDE;
    }
    Save();
}

std::string PlayerProfile::KeepUnreadableFileAside() {
    char stamp[32] = {};
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = dataPath + ".corrupt-" + stamp;
    std::string target = base;
    // Two bad files within one second must not replace each other.
    for (int n = 2; FileSystem::Exists(target); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(dataPath.c_str(), target.c_str()) == 0) return target;
    // Where renaming is refused, a copy still keeps the bytes safe.
    // The original is removed after the copy so that the next save cannot turn it into the
    // backup in place of the last good file.
    if (std::optional<std::string> text = FileSystem::ReadText(dataPath))
        if (FileSystem::WriteAtomic(target, *text) && std::remove(dataPath.c_str()) == 0)
            return target;
    return {};
}

bool PlayerProfile::Save() {
    if (saveBlocked_) {
        Log::Error("Player profile not saved: the unreadable file " + dataPath +
                   " could not be kept aside");
        return false;
    }
    std::string error;
    if (dataPath.empty()) error = "the profile has no file path";
    if (error.empty())
        FileSystem::EnsureDirectory(std::filesystem::path(dataPath).parent_path().string());
    if (error.empty() && FileSystem::WriteAtomic(dataPath, ToPlayerData().ToJson(), true, &error))
        return true;
    Log::Error("Cannot save the player profile: " + error);
    return false;
}

std::string PlayerProfile::TakeRecoveryNotice() { return std::exchange(recoveryNotice_, {}); }

} // namespace Construction

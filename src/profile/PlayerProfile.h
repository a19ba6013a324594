#pragma once

#include "base/Singleton.h"
#include "platform/core/Event.h"
#include "profile/ContractData.h"
#include "profile/PlayerData.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// Everything about the player that outlives a run: money, contract progress, vehicles, the
/// story position and the failed-mission counter. Every change goes through an operation
/// here, which rewrites the whole profile file when its autoSave flag is set.
class PlayerProfile : public Singleton<PlayerProfile> {
    GW_OBJECT(PlayerProfile, Singleton<PlayerProfile>)
public:
    static inline const std::string DATA_FILE_NAME = "playerProfile.json";
    /// Failed missions from which the auto-complete offer is shown.
    static constexpr int MAX_FAIL_MISSIONS = 1;

    /// Localisation keys of the one-time notice after an unreadable profile file.
    static inline const std::string NOTICE_KEPT_ASIDE = "profile.keptAside";
    static inline const std::string NOTICE_RESTORED = "profile.restoredFromBackup";
    /// Localisation key of the notice shown on top of every screen while saving fails.
    static inline const std::string NOTICE_SAVE_FAILED = "profile.saveFailed";

    std::string dataPath; ///< full path of the profile file
    int money = 0;
    std::vector<ContractData> contracts; ///< in the order the records were created
    std::vector<std::string> purchasedCars;
    std::vector<std::string> avaliableCars;
    int currentHistoryStepId = 0;
    bool storyFinished = false;
    int failedMissionCount = 0;
    /// Money-change subscribers, called with (old money, new money) before the save.
    platform::Event<int, int> onChangeMoneyAction;

    void Awake() override;
    void Start() override;

    int Money() const { return money; }
    bool IsAutoCompleteShow() const {
        return MAX_FAIL_MISSIONS > 0 && failedMissionCount >= MAX_FAIL_MISSIONS;
    }
    int CurrentHistoryStepId() const { return currentHistoryStepId; }
    bool IsStoryFinished() const { return storyFinished; }
    const std::vector<std::string>& PurchasedCars() const { return purchasedCars; }

    /// Adds a money-change subscriber; RemoveChangeMoneyActoin(object, method) removes it.
    template <class T, class M> void AddChangeMoneyActoin(T* object, M method) {
        onChangeMoneyAction.Add(object, method);
    }
    template <class T, class M> void RemoveChangeMoneyActoin(T* object, M method) {
        onChangeMoneyAction.Remove(object, method);
    }
    /// Adds a subscriber without an owner; keep the id to remove it.
    int AddChangeMoneyActoin(std::function<void(int, int)> callback) {
        return onChangeMoneyAction.Add(std::move(callback));
    }
    void RemoveChangeMoneyActoin(int id) { onChangeMoneyAction.Remove(id); }

    void SetMoney(int newMoney, bool autoSave);
    /// Adds a (possibly negative) amount; there is no lower limit.
    void ChangeMoney(int amount, bool autoSave);
    void SetHistoryStep(int stepId, bool autoSave);
    void FinishStory();
    void UnlockContract(int contractId, bool autoSave);
    /// Marks the contract finished and unlocks the next one (which always saves).
    void FinishContract(int contractId, bool autoSave);
    /// Records that the mission of 0-based index missionNumber was completed.
    void FinishMission(int contractId, int missionNumber, bool autoSave);
    void FailMission(bool autoSave);
    void ClearFailCounter(bool autoSave);
    /// Adds a bought vehicle unless the player owns it already.
    void AddCar(const std::string& carName, bool autoSave);
    /// Offers a vehicle in the shop (appended even when already offered).
    void UnlockCar(const std::string& carName, bool autoSave);
    /// Both answer as if every car were bought and unlocked while the game's debug switch is on.
    bool IsCarPurchased(const std::string& carName) const;
    bool IsCarLocked(const std::string& carName) const;
    /// Reads the game's debug switch. The game frame, which owns the switch, sets this when it
    /// starts up; unset, the switch reads as off.
    static std::function<bool()>& DebugSwitch();
    /// The first record of the contract, or null.
    ContractData* GetContractData(int contractId);

    /// Reads the profile file, or starts (and saves) a new profile when there is none. A
    /// missing or unreadable file is replaced by its backup when that can be read; an
    /// unreadable file (or backup) is kept aside under a new name, never overwritten.
    void Load();
    /// Writes the whole profile atomically, keeping the previous file as a backup. False when
    /// the file could not be written: the error is logged once per distinct reason and the
    /// save-failure notice stays on screen until a save succeeds.
    bool Save();
    /// True while the last save failed.
    bool isSaveFailing() const { return !lastSaveError_.empty(); }
    /// The band on top of the screen that tells the player saving fails (hidden otherwise).
    platform::GameObject* saveFailureNotice() const { return saveFailureNotice_.get(); }

    /// The localisation key of the notice to show once on the start screen after an
    /// unreadable profile file was kept aside (empty when there is none); cleared by reading.
    std::string TakeRecoveryNotice();
    /// True once the profile file has been read (or a new profile begun).
    bool isLoaded() const { return loaded_; }
    /// Where the unreadable profile file was kept (empty when none was).
    const std::string& keptAsidePath() const { return keptAsidePath_; }

    /// While one is alive, saves of the profile are held back and made once when the last one
    /// ends: changes that belong together (money paid and the machine it bought, a story
    /// step's reward and the step moving on) reach the file together or not at all.
    class SaveBatch {
    public:
        explicit SaveBatch(PlayerProfile& profile);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        platform::Ref<PlayerProfile> profile_;
    };
    /// Buys a vehicle: takes its price and adds it to the bought list in one save. Refused
    /// (nothing changes) when the price is negative or above the money.
    bool BuyCar(const std::string& carName, int cost);

    PlayerData ToPlayerData() const;
    void FromPlayerData(const PlayerData& data);

private:
    void InitNewProfile();
    ContractData& AddContractRecord(int contractId);
    void RecoverFromUnreadableFile(const std::string& reason);
    /// Loads the backup, or keeps an unreadable backup aside and begins a new profile.
    void RestoreFromBackup();
    std::string BackupPath() const;
    /// Moves a damaged file to a name of its own; the new path, or empty when it stayed.
    std::string KeepAside(const std::string& path);
    void BuildSaveFailureNotice();
    void ShowSaveFailure(bool failing);

    int saveBatchDepth_ = 0;
    bool saveHeldBack_ = false;
    std::string recoveryNotice_;
    std::string keptAsidePath_;
    /// Set when an unreadable file could not be moved aside: saving would destroy it.
    bool saveBlocked_ = false;
    bool loaded_ = false;
    std::string lastSaveError_; ///< the reason the last save failed; empty after a good save
    platform::Ref<platform::GameObject> saveFailureNotice_;
};

} // namespace Construction

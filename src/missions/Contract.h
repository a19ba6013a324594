#pragma once

#include "missions/Mission.h"
#include "platform/core/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// The root of a contract's object tree: plays its missions one at a time, shows the briefing
/// before each, records each success in the profile and decides which screen follows.
class Contract : public platform::Behaviour {
    GW_OBJECT(Contract, platform::Behaviour)
public:
    int id = 0;
    int reward = 0;
    std::vector<std::string> disableObjects; ///< map objects hidden while the contract exists
    std::vector<platform::Ref<Mission>> missions;
    int currentMissionIndex = -1;
    std::function<void()> onFinishContract;

    int Id() const { return id; }
    int CurrentMissionIndex() const { return currentMissionIndex; }
    int Reward() const { return reward; }
    Mission* CurrentMission() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void StartMission(int missionIndex, std::function<void()> onFinish);
    void StartNextMission();
    void StartLastMission();
    void ForceInterruptContract();
    void ForceCompleteMission();
    /// The mission-finished handler given to every mission.
    void OnFinishMission(bool isSuccess);

private:
    void Collect();
    void InterruptCurrent();
    void FinishContract();
    std::vector<platform::Ref<platform::GameObject>> hiddenObjects_;
};

} // namespace Construction

#pragma once

#include "missions/IMissionPreparing.h"
#include "missions/Task.h"
#include "platform/core/Behaviour.h"
#include "profile/CarType.h"
#include "vehicles/DrivingMode.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// One mission of a contract: spawns its vehicle, runs its preparation hooks, runs its tasks
/// in order and reports its end to the contract.
class Mission : public platform::Behaviour {
    GW_OBJECT(Mission, platform::Behaviour)
public:
    std::string missionName;                     ///< localisation key; built by Init when empty
    std::vector<std::string> missionDescription; ///< briefing keys; built by Init when empty
    CarType carType = CarType::None;
    platform::Ref<platform::Transform> carSpawnPoint;
    DrivingMode initDriveMode = DrivingMode::DriveMode;
    bool blockDriveMode = false;
    std::vector<platform::Ref<Task>> tasks; ///< tasks among the children, hierarchy order
    int currentTaskIndex = -1;
    std::function<void(bool)> onFinishMission;
    std::vector<IMissionPreparing*> missionPreparing;
    int missionNumber = -1;

    Task* CurrentTask() const;
    const std::string& MissionName() const { return missionName; }
    const std::vector<std::string>& MissionDiscription() const { return missionDescription; }
    int MissionNumber() const { return missionNumber; }
    CarType GetCarType() const { return carType; }

    void Awake() override;
    void Init(int number, int contractId);
    void StartMission(std::function<void(bool)> onFinish);
    void FinishMission(bool success);
    void InterruptMission();
    void ReleaseMission();

private:
    void Collect();
    void OnFinishTask(bool isSuccess);
};

} // namespace Construction

/*
 * Drives a mission as a chain of callbacks: StartMission sets up the vehicle, runs the preparation
 * hooks and starts the first task, and each task's end comes back through OnFinishTask, which
 * starts the next one or ends the mission. FinishMission reports the result through the stored
 * callback, while InterruptMission and ReleaseMission tear the mission down without reporting. The
 * shared currentTaskIndex tells which task is acted on.
 */
#include "missions/Mission.h"

#include "cameras/CameraOrbit.h"
#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "missions/MissionPages.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "profile/PlayerProfile.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(Mission) {
    t.Field("missionName", &Mission::missionName);
    t.Field("missionDescription", &Mission::missionDescription);
    t.Field("carType", &Mission::carType);
    t.Field("carSpawnPoint", &Mission::carSpawnPoint);
    t.Field("initDriveMode", &Mission::initDriveMode);
    t.Field("blockDriveMode", &Mission::blockDriveMode);
    t.Method("InterruptMission", &Mission::InterruptMission);
    t.Method("ReleaseMission", &Mission::ReleaseMission);
}

void Mission::Awake() { Collect(); }

void Mission::Collect() {
    tasks.clear();
    for (Task* task : gameObject()->GetComponentsInChildren<Task>(true))
        tasks.emplace_back(task);
    missionPreparing.clear();
    for (platform::Behaviour* behaviour :
         gameObject()->GetComponentsInChildren<platform::Behaviour>(true))
        if (auto* hook = dynamic_cast<IMissionPreparing*>(behaviour))
            missionPreparing.push_back(hook);
}

Task* Mission::CurrentTask() const {
    // Out of range is a normal state: the index is -1 before the start and after a release, and
    // equals the task count once the last task is won.
    if (currentTaskIndex < 0 || currentTaskIndex >= static_cast<int>(tasks.size())) return nullptr;
    return tasks[currentTaskIndex].get();
}

void Mission::Init(int number, int contractId) {
    missionNumber = number;
    if (missionName.empty()) missionName = "mission" + std::to_string(number) + ".name";
    // The name key uses the number as it is, the briefing key counts from 1: Init(0, 3) gives
    // "mission0.name" and "contract3.missionDesc1".
    if (missionDescription.empty())
        missionDescription.push_back("contract" + std::to_string(contractId) + ".missionDesc" +
                                     std::to_string(number + 1));
}

void Mission::StartMission(std::function<void(bool)> onFinish) {
    Collect(); // gathered again, so that the lists match what the mission holds now
    platform::Log::Info("Mission " + gameObject()->name + " started!");
    onFinishMission = std::move(onFinish);
    CarController* cars = CarController::Instance();
    // The vehicle comes before the hooks and tasks, because task extensions such as
    // ExtInitSelfContent look up the current car when their task starts.
    if (carType != CarType::None) {
        cars->SpawnCar(carType, carSpawnPoint.get());
        cars->SetDrivingMode(initDriveMode, blockDriveMode);
    } else {
        cars->HideDrivingMode();
    }
    for (IMissionPreparing* hook : missionPreparing)
        hook->StartMission();
    if (!tasks.empty()) {
        currentTaskIndex = 0;
        if (Task* task = CurrentTask())
            task->StartTask([this](bool success) { OnFinishTask(success); });
    }
    // The offer comes at every start while failures are recorded, except on the replay the
    // player chose over the offer itself: offering again there would leave skipping as the
    // only way on.
    MissionController* controller = MissionController::Find();
    // Taking the flag also clears it, so it is read before the failure count is tested; inside
    // that condition a count of 0 would leave it set for a later start.
    const bool offerDeclined = controller && controller->TakeOfferDeclined();
    if (PlayerProfile::Instance()->failedMissionCount > 0 && !offerDeclined) {
        GUIController* gui = GUIController::Instance();
        if (const auto& skipOffer = MissionPages::Handlers().skipOffer) skipOffer(*gui);
    }
    if (carType == CarType::KruppDiggingMachine) {
        // The digging machine is far larger than the others: the camera may back off further.
        platform::Camera* camera = platform::Camera::main();
        if (auto* orbit = camera ? camera->GetComponent<CameraOrbit>() : nullptr) {
            platform::Log::Info("CAMERA   " + orbit->GetName());
            orbit->maxDist = 250;
        }
    }
}

void Mission::OnFinishTask(bool isSuccess) {
    if (!isSuccess) {
        FinishMission(false);
        return;
    }
    // With two tasks, the first success moves the index from 0 to 1 and starts the second; the
    // next makes it 2, the task count, and the mission is won.
    currentTaskIndex += 1;
    if (currentTaskIndex >= static_cast<int>(tasks.size())) {
        FinishMission(true);
        return;
    }
    if (Task* task = CurrentTask())
        task->StartTask([this](bool success) { OnFinishTask(success); });
}

void Mission::FinishMission(bool success) {
    platform::Log::Info("Mission " + gameObject()->name + " finished as " +
                        (success ? "True" : "False"));
    if (onFinishMission) onFinishMission(success);
    for (IMissionPreparing* hook : missionPreparing)
        hook->FinishMission();
}

void Mission::InterruptMission() {
    // Must precede the release, which resets the index that CurrentTask needs. The interrupted
    // task drops its callback, so OnFinishTask is not called.
    if (Task* task = CurrentTask()) task->InterruptTask();
    platform::Log::Info("Mission " + gameObject()->name + " is interrupted!");
    ReleaseMission();
}

void Mission::ReleaseMission() {
    for (IMissionPreparing* hook : missionPreparing)
        hook->FinishMission();
    if (CarController* cars = CarController::Find()) cars->ClearCar();
    currentTaskIndex = -1;
}

} // namespace Construction

/*
 * Spawns the current vehicle and keeps the cameras, control panel and driving mode in step with
 * it. SpawnCar records the vehicle first, then grounds it, aims the cameras, installs the panel
 * and applies the stored driveMode. A mode change runs through SetDrivingMode, which tells the
 * panel and the Car before PointWorkCamera picks the view. The add-on and loose cargo hang under
 * this controller instead of the vehicle, so carAddon and physicContents hold them for ClearCar to
 * destroy.
 */
#include "vehicles/CarController.h"

#include "cameras/CameraMarkers.h"
#include "vehicles/ToolAids.h"

#include "cameras/CameraOrbit.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "vehicles/CarAddons.h"
#include "vehicles/physics/VehicleCamera.h"
#include "vehicles/physics/VehicleCameraManager.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(CarController) {
    t.Field("carsConfig", &CarController::carsConfig);
    t.Field("driveGui", &CarController::driveGui);
    t.Field("mainCamera", &CarController::mainCamera);
    t.Method("ClearCar", &CarController::ClearCar);
    t.Method("SwitchDrivingMode", &CarController::SwitchDrivingMode);
    t.Method("HideDrivingMode", &CarController::HideDrivingMode);
    t.Method("BlockCurrentDriveMode", &CarController::BlockCurrentDriveMode);
}

CarType CarController::CurrentCarType() const {
    Car* car = currentCar.get();
    return car ? car->Type() : CarType::None;
}

// Null means either no configuration or no entry for the type; SpawnCar tests carsConfig
// beforehand so that it can log the two cases apart.
const CarConfig* CarController::FindCar(CarType type) const {
    const CarsConfig* config = carsConfig.get();
    return config ? config->GetCarConfig(type) : nullptr;
}

Car* CarController::SpawnCar(CarType type, platform::Transform* spawnPoint) {
    const std::string typeName = CarTypeName(type);
    if (!carsConfig) {
        platform::Log::Error("SpawnCar: no cars configuration to spawn " + typeName + " from");
        return nullptr;
    }
    const CarConfig* config = FindCar(type);
    if (!config) {
        // Every vehicle a mission names must be listed; a gap is a content fault to fix.
        platform::Log::Error("SpawnCar: the cars configuration lists no " + typeName);
        return nullptr;
    }
    // Checked before anything is created, so a failure up to here leaves currentCar, the cameras
    // and the panel as they were.
    platform::Template* vehicleTemplate = config->carTemplate.get();
    if (!vehicleTemplate) {
        platform::Log::Error("SpawnCar: the configuration of " + typeName +
                             " names no vehicle template");
        return nullptr;
    }
    if (!spawnPoint)
        platform::Log::Warning("SpawnCar: no spawn point for " + typeName +
                               "; it stands at the origin");
    // Placed before it wakes, so that its bodies start at the spawn point.
    platform::GameObject* vehicle = platform::Instantiate(
        *vehicleTemplate, spawnPoint ? spawnPoint->position() : platform::Vector3(),
        spawnPoint ? spawnPoint->rotation() : platform::Quaternion::identity(), transform());
    if (!vehicle) return nullptr; // the loader has logged why
    Car* car = vehicle->GetComponent<Car>();
    if (!car) {
        platform::Log::Error("SpawnCar: the template of " + typeName + " has no Car on its root");
        // The object already exists under this controller, so it is destroyed here; currentCar has
        // not been touched yet.
        platform::Destroy(vehicle);
        return nullptr;
    }
    // Set before the steps below, because SetDrivingMode and PointWorkCamera find the vehicle
    // through currentCar.
    currentCar = car;

    SetOntoGround(*car);
    PointCameras(*car);
    // The height aid is added only to a vehicle that marks a tool point, and measures from that
    // point.
    if (auto* tool = vehicle->GetComponentInChildren<WorkToolPoint>())
        vehicle->AddComponent<ToolAids>()->tool = tool->transform();

    // A missing panel or drive GUI is logged but does not undo the spawn: the vehicle is still
    // returned.
    if (platform::Template* panelTemplate = config->carGuiTemplate.get()) {
        if (DriveGui* gui = driveGui.get()) {
            if (platform::GameObject* panel = platform::Instantiate(*panelTemplate))
                gui->AddDriveGui(panel);
        } else {
            platform::Log::Error("SpawnCar: no drive GUI to install the panel of " + typeName);
        }
    } else {
        platform::Log::Error("SpawnCar: the configuration of " + typeName +
                             " names no control panel template");
    }
    // The scene's on-screen handbrake is the vehicle's, unless its template brings its own. A
    // routine of a removed vehicle may have left it pressed: the new vehicle starts released.
    if (auto* physics = vehicle->GetComponent<VehiclePhysics>();
        physics && !physics->handbrakeControl) {
        if (DriveGui* gui = driveGui.get()) physics->handbrakeControl = gui->HandbrakeControl();
        if (VehicleOnScreenControl* handbrake = physics->handbrakeControl.get())
            handbrake->SimulateRelease();
    }

    // Applies the mode carried over from the previous vehicle and clears the block. It follows the
    // handbrake assignment because WorkMode starts the handbrake press. If the machine has not set
    // its reaction yet, Car keeps the mode and reports it later.
    SetDrivingMode(driveMode, false);

    // Detached after SetOntoGround, so the add-on has come down with the vehicle. It is no longer
    // the vehicle's child from here on, and carAddon is what lets ClearCar find it.
    if (auto* addon = vehicle->GetComponentInChildren<CarAddons>()) {
        carAddon = addon->gameObject();
        addon->transform()->SetParent(transform(), true);
    }
    return car;
}

// Lowers the vehicle by the gap under its floor point: with that point at y = 5 and ground at y =
// 1.5, hit.distance is 3.5 and the whole vehicle moves down 3.5. Without a floor point or a hit it
// stays where it was spawned.
void CarController::SetOntoGround(Car& car) {
    platform::Transform* floor = car.FloorTransform();
    if (!floor) return;
    // Trigger zones are no ground: a vehicle set onto one would hang in the air and drop.
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(floor->position(), platform::Vector3::down(), hit, 3.4e38f,
                                   platform::Physics::kDefaultRaycastLayers,
                                   platform::QueryTriggerInteraction::Ignore)) {
        platform::Transform* vehicle = car.transform();
        vehicle->SetPosition(vehicle->position() - platform::Vector3(0, hit.distance, 0));
    }
}

// Each camera component is optional. The chase and orbit views get their new target before the
// manager is reset, so the view it returns to already follows this vehicle.
void CarController::PointCameras(Car& car) {
    platform::Camera* camera = mainCamera.get();
    if (!camera) return;
    platform::Transform* vehicle = car.transform();
    if (auto* chase = camera->GetComponent<VehicleCamera>()) {
        chase->SetTarget(vehicle);
        chase->Init();
    }
    if (auto* orbit = camera->GetComponent<CameraOrbit>()) orbit->Init(vehicle);
    if (auto* manager = camera->GetComponent<VehicleCameraManager>()) manager->ResetCamera();
}

void CarController::ClearCar() {
    // The camera is reset right below, so a later PointWorkCamera must not reset it a second time.
    workViewTaken_ = false;
    if (platform::Camera* camera = mainCamera.get())
        if (auto* manager = camera->GetComponent<VehicleCameraManager>()) manager->ResetCamera();
    // The reference stays: once the object is gone it reads as no vehicle.
    if (Car* car = currentCar.get()) platform::Destroy(car->gameObject());
    if (DriveGui* gui = driveGui.get()) gui->RemoveDriveGui();
    // Cargo may have been destroyed elsewhere in the meantime; such references read as null and
    // are skipped.
    for (const auto& content : physicContents)
        if (Content* item = content.get()) platform::Destroy(item->gameObject());
    physicContents.clear();
    // The add-on was moved out of the vehicle at spawn, so destroying the vehicle does not remove
    // it.
    if (platform::GameObject* addon = carAddon.get()) platform::Destroy(addon);
    carAddon.Reset();
}

// Works without a vehicle too: the mode is stored and the next SpawnCar applies it. driveMode has
// to be set before PointWorkCamera, which reads it. Each call with WorkMode presses the handbrake
// of a present vehicle, even if it was already working.
void CarController::SetDrivingMode(DrivingMode mode, bool blocked) {
    driveMode = mode;
    if (DriveGui* gui = driveGui.get()) gui->SetGuiMode(mode);
    Car* car = currentCar.get();
    if (car) car->ChangeDriveMode(mode);
    blockDriveMode = blocked;
    if (mode == DrivingMode::WorkMode && car) car->UpHandbreak();
    PointWorkCamera();
}

void CarController::PointWorkCamera() {
    platform::Camera* camera = mainCamera.get();
    auto* orbit = camera ? camera->GetComponent<CameraOrbit>() : nullptr;
    if (!orbit) return;
    Car* car = currentCar.get();
    // At work the orbit view frames the tool the vehicle names; driving, it circles the vehicle.
    auto* tool = car && driveMode == DrivingMode::WorkMode
                     ? car->gameObject()->GetComponentInChildren<WorkToolPoint>()
                     : nullptr;
    // Assigned in both cases, so the orbit view does not keep a tool from an earlier mode or
    // vehicle.
    orbit->workTool = tool ? tool->transform() : nullptr;
    auto* manager = camera->GetComponent<VehicleCameraManager>();
    if (!manager) return;
    if (tool) {
        // A false result leaves the flag as it was, so a repeated call in work mode does not
        // forget that the view was taken.
        if (manager->ShowWorkView()) workViewTaken_ = true;
    } else if (workViewTaken_) {
        // Back to driving: the view the work mode replaced.
        workViewTaken_ = false;
        // Reached only if work mode had taken the view; a plain call in drive mode, as on a first
        // spawn, leaves the camera alone.
        manager->ResetCamera();
    }
}

void CarController::SwitchDrivingMode() {
    if (blockDriveMode) return;
    // DriveMode gives WorkMode, and WorkMode gives DriveMode. Passing false keeps the switch
    // available for the way back.
    SetDrivingMode(driveMode == DrivingMode::DriveMode ? DrivingMode::WorkMode
                                                       : DrivingMode::DriveMode,
                   false);
}

void CarController::HideDrivingMode() {
    // Only the controls are hidden; driveMode and the block flag keep their values.
    if (DriveGui* gui = driveGui.get())
        if (platform::GameObject* general = gui->generalGui.get()) general->SetActive(false);
}

void CarController::AddPhysicContent(Content* content) {
    if (!content) return;
    // Moved under the controller so that the item no longer depends on its former parent.
    content->transform()->SetParent(transform(), true);
    // Handing the same item over twice must not list it twice.
    auto same = [content](const platform::Ref<Content>& c) { return c.get() == content; };
    if (std::none_of(physicContents.begin(), physicContents.end(), same))
        physicContents.emplace_back(content);
}

} // namespace Construction

#pragma once

#include "base/Singleton.h"
#include "materials/Content.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "profile/CarType.h"
#include "profile/CarsConfig.h"
#include "vehicles/Car.h"
#include "vehicles/DrivingMode.h"
#include "vehicles/controls/DriveGui.h"

#include <vector>

namespace Construction {

/// The game scene's owner of the current vehicle: creates it from the cars configuration at
/// a mission's spawn point, sets it onto the ground, points the cameras at it, installs its
/// control panel and switches it between driving and working. Its own object is the parent
/// of everything that belongs to the vehicle (the vehicle, its detached add-on, loose cargo),
/// all of which ClearCar destroys.
class CarController : public Singleton<CarController> {
    GW_OBJECT(CarController, Singleton<CarController>)
public:
    platform::Ref<CarsConfig> carsConfig;       ///< the list of vehicle configurations
    platform::Ref<DriveGui> driveGui;           ///< holds the current vehicle's control panel
    platform::Ref<platform::Camera> mainCamera; ///< carries the orbit, chase and camera manager
    platform::Ref<Car> currentCar;
    std::vector<platform::Ref<Content>> physicContents; ///< loose cargo handed over
    DrivingMode driveMode = DrivingMode::DriveMode;     ///< carries over between missions
    platform::Ref<platform::GameObject> carAddon;       ///< the detached add-on, or none
    bool blockDriveMode = false; ///< while true the player cannot switch modes

    /// The vehicle on the map, or null.
    Car* CurrentCar() const { return currentCar.get(); }
    /// The current vehicle's type, None without a vehicle.
    CarType CurrentCarType() const;
    DrivingMode GetDriveMode() const { return driveMode; }
    bool BlockedDriveMode() const { return blockDriveMode; }

    /// The first configuration of that type, in list order; null when there is none.
    const CarConfig* FindCar(CarType type) const;
    /// Creates the vehicle of that type at the spawn point, on the ground below it, with its
    /// panel and the current mode. Returns the new vehicle, or null (with an error line) when
    /// the configuration has no such vehicle; nothing else changes then. A previous vehicle
    /// is not removed (ClearCar does that).
    Car* SpawnCar(CarType type, platform::Transform* spawnPoint);
    /// Destroys the vehicle, its panel, the loose cargo and the add-on.
    void ClearCar();
    /// Switches the mode (panel screen, the vehicle's own reaction, the handbrake on entering
    /// work) and sets the block flag.
    void SetDrivingMode(DrivingMode mode, bool blocked);
    /// The player's mode button: the other mode, unless blocked.
    void SwitchDrivingMode();
    /// Hands the orbit view the working point of the vehicle's tool in work mode, none in
    /// drive mode or when the vehicle marks no tool. Work mode shows the orbit view in place of
    /// the chase view; driving again brings the chase view back.
    void PointWorkCamera();
    void BlockCurrentDriveMode(bool blocked) { blockDriveMode = blocked; }
    /// A mission without a vehicle: hides the general drive controls.
    void HideDrivingMode();
    /// Takes over a cargo item that now moves freely under physics; ClearCar destroys it.
    void AddPhysicContent(Content* content);

private:
    void SetOntoGround(Car& car);
    void PointCameras(Car& car);
    bool workViewTaken_ = false; ///< work mode left the chase view for the orbit view
};

} // namespace Construction

#pragma once

#include "frame/Singleton.h"
#include "materials/Content.h"
#include "profile/CarType.h"
#include "vehicles/Car.h"
#include "vehicles/DrivingMode.h"

#include <string>
#include <vector>

namespace Construction {

/// The game scene's owner of the current vehicle: spawns it for a mission, sets its driving
/// mode and removes it together with the physical cargo handed to it.
class CarController : public Singleton<CarController> {
    GW_OBJECT(CarController, Singleton<CarController>)
public:
    /// Vehicle templates are looked up as prefix + the type's member name ("cars/Truck").
    std::string carTemplatesFolder = "cars/";

    /// The scene's vehicle controller if there is one; never creates one.
    static CarController* Find() {
        return IsAwake() ? Instance() : platform::FindObjectOfType<CarController>();
    }
    /// The vehicle on the map, or null.
    Car* CurrentCar() const { return currentCar.get(); }
    DrivingMode CurrentDrivingMode() const { return drivingMode; }
    bool IsDrivingModeBlocked() const { return blockDriveMode; }
    bool IsDrivingModeHidden() const { return drivingModeHidden; }

    /// Removes the current vehicle, then builds the vehicle template of that type at the
    /// spawn point (the origin without one). Logs an error and spawns nothing when the type
    /// is None or there is no template for it.
    Car* SpawnCar(CarType type, platform::Transform* spawnPoint);
    void SetDrivingMode(DrivingMode mode, bool block);
    /// A mission without a vehicle: the mode switch is not offered.
    void HideDrivingMode();
    /// Physical cargo that belongs to the vehicle and goes with it.
    void AddPhysicContent(Content* content);
    /// Destroys the vehicle and every physical cargo handed to it.
    void ClearCar();

    platform::Ref<Car> currentCar;
    std::vector<platform::Ref<Content>> physicContents;

private:
    DrivingMode drivingMode = DrivingMode::DriveMode;
    bool blockDriveMode = false;
    bool drivingModeHidden = false;
};

} // namespace Construction

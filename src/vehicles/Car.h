#pragma once

#include "materials/VisualContentStorage.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "profile/CarType.h"
#include "vehicles/DrivingMode.h"

#include <functional>
#include <optional>

namespace Construction {

/// A vehicle's root behaviour: its type, the storage its cargo is shown in, the point it
/// stands on, and the machine-specific reaction to a driving-mode change.
class Car : public platform::Behaviour {
    GW_OBJECT(Car, platform::Behaviour)
public:
    CarType carType = CarType::None;
    platform::Ref<VisualContentStorage> carContentStorage; ///< cargo storage, or none
    platform::Ref<platform::Transform> floorTransform;     ///< bottom point used at spawn, or none
    std::function<void(DrivingMode)> onChangeMode;         ///< one slot, set by the machine

    CarType Type() const { return carType; }
    /// The vehicle's cargo storage, or null when it carries none.
    VisualContentStorage* ContentStorage() const { return carContentStorage.get(); }
    platform::Transform* FloorTransform() const { return floorTransform.get(); }

    /// Stores the machine's mode-change reaction, replacing any previous one. A mode the
    /// vehicle was put in before (a mission that starts at work sets it before the machine
    /// starts) is told to the reaction at once, so the machine never misses it.
    void SetChangeModeFunc(std::function<void(DrivingMode)> func) {
        onChangeMode = std::move(func);
        if (onChangeMode && mode_) onChangeMode(*mode_);
    }
    void ClearChangeModeFunc() { onChangeMode = nullptr; }
    /// Remembers the mode and runs the mode-change reaction, if one is set.
    void ChangeDriveMode(DrivingMode mode) {
        mode_ = mode;
        if (onChangeMode) onChangeMode(mode);
    }
    /// Presses the on-screen handbrake for two seconds (starts a new routine each call).
    void UpHandbreak();

private:
    platform::Routine HandbrakeRoutine();
    std::optional<DrivingMode> mode_; ///< the last mode the vehicle was put in, if any
};

} // namespace Construction

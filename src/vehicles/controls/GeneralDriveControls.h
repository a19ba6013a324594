#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Selectable.h"
#include "vehicles/controls/DefaultGear.h"
#include "vehicles/physics/VehicleOnScreenControl.h"

#include <string>
#include <vector>

namespace Construction {

class VehiclePhysics;

/// The drive controls every wheeled vehicle shares: steering buttons, throttle and brake
/// pedals (held like a finger holds them), the handbrake and the D/R gear selector. Each frame
/// they become the named axes of the virtual-axis registry that the vehicle's physics reads
/// ("Throttle" 0..1, "Brake" 0..1, "Steering" -1..1). Keyboard keys and gamepad inputs work
/// the same controls.
///
/// Gears follow the vehicle's automatic gearbox: the brake held at a standstill engages
/// reverse, in which the brake pedal drives backwards, and the throttle at a standstill
/// engages forward again. The selector shows the gearbox's direction; tapping it (or the gear
/// key) asks for the other direction, which holds the matching pedal for the player until the
/// gearbox has changed (braking to a stop first when needed). Pressing a pedal cancels the
/// request.
class GeneralDriveControls : public platform::Behaviour {
    GW_OBJECT(GeneralDriveControls, platform::Behaviour)
public:
    platform::Ref<platform::Selectable> steerLeftButton, steerRightButton;
    platform::Ref<platform::Selectable> throttleButton, brakeButton;
    /// The on-screen handbrake; its object's control (a button) presses it while held.
    platform::Ref<VehicleOnScreenControl> handbrakeControl;
    platform::Ref<DefaultGear> gearSelector;

    std::string throttleAxis = "Throttle";
    std::string brakeAxis = "Brake";
    std::string steeringAxis = "Steering";
    float steerRate = 3; ///< per second: how fast digital steering moves to full lock and back

    std::vector<std::string> throttleKeys = {"W", "Up"};
    std::vector<std::string> brakeKeys = {"S", "Down"};
    std::vector<std::string> steerLeftKeys = {"A", "Left"};
    std::vector<std::string> steerRightKeys = {"D", "Right"};
    std::vector<std::string> handbrakeKeys = {"Space"};
    std::vector<std::string> gearKeys = {"X"};
    std::string throttlePadAxis = "righttrigger";
    std::string brakePadAxis = "lefttrigger";
    std::string steerPadAxis = "leftx";
    std::string handbrakePadButton = "b";
    std::string gearPadButton = "y";

    // Run-time state (not reflected) -----------------------------------------------------
    float throttle = 0, brake = 0, steering = 0; ///< the values written this frame
    bool gearRequested = false;                  ///< holding a pedal until the gear changes
    bool requestedReverse = false;

    /// Asks for the other direction than the current vehicle's gearbox is in.
    void ToggleGear();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VehiclePhysics* CurrentPhysics() const;
    void WriteAxes();
    void UpdateHandbrake();

    bool handbrakeHeld_ = false;
    bool gearPadWasDown_ = false;
    int gearDListener_ = 0, gearRListener_ = 0;
};

} // namespace Construction

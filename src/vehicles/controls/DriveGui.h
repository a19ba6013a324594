#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "vehicles/DrivingMode.h"

#include <string>
#include <vector>

namespace Construction {

class ScreenCarsControl;
class VehicleOnScreenControl;

/// Holds the control panel of the current vehicle: installs its screens in the screen
/// manager, shows the screen of the driving mode, and shows or hides the general drive
/// controls (steering, pedals, gears) that every vehicle shares.
///
/// The mode button sits beside the general controls (it must stay reachable in work mode,
/// when they are hidden) and is shown only while a panel is installed.
class DriveGui : public platform::Behaviour {
    GW_OBJECT(DriveGui, platform::Behaviour)
public:
    platform::Ref<platform::GameObject> generalGui;      ///< the general drive controls
    platform::Ref<platform::GameObject> currentDriveGui; ///< the installed panel, or none
    platform::Ref<platform::GameObject> modeButton;      ///< shown while a panel is installed
    std::string modeKey = "Tab";        ///< keyboard key that presses the mode button
    std::string modePadButton = "back"; ///< gamepad button that presses it

    /// Takes an instantiated panel template, installs its screens and shows its drive screen.
    void AddDriveGui(platform::GameObject* newGui);
    /// Uninstalls the panel's screens and destroys the panel.
    void RemoveDriveGui();
    /// Shows the panel screen of that mode and the general controls if that screen uses them.
    void SetGuiMode(DrivingMode mode);

    /// The on-screen handbrake of the general controls, handed to each spawned vehicle.
    VehicleOnScreenControl* HandbrakeControl() const;
    /// The screens on the installed panel's root object, in component order.
    std::vector<ScreenCarsControl*> PanelScreens() const;

    void Update() override;

private:
    bool padWasDown_ = false;
};

} // namespace Construction

#pragma once

#include "gui/Screen.h"
#include "profile/CarType.h"
#include "vehicles/DrivingMode.h"

namespace Construction {

/// One screen of a vehicle's control panel: shown in one driving mode, with or without the
/// general drive controls beside it. Every screen of a panel sits on the panel's root object.
class ScreenCarsControl : public Screen {
    GW_OBJECT(ScreenCarsControl, Screen)
public:
    CarType type = CarType::None; ///< the vehicle it belongs to (informative only)
    DrivingMode ScreenMode = DrivingMode::DriveMode;
    bool useGeneralDriveControls = false;

    /// Back while driving opens the pause screen.
    bool OnBack() override;
    /// B is the handbrake and Back the mode switch on every control panel.
    bool PadBackButtonsAreControls() const override { return true; }
};

} // namespace Construction

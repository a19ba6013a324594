/*
 * Lets Back on a vehicle's screen open the pause menu, through the manager the screen already
 * holds or else the global one. OnBack returns false when no pause menu is found.
 */
#include "vehicles/controls/ScreenCarsControl.h"

#include "gui/GUIController.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ScreenCarsControl) {
    t.Field("type", &ScreenCarsControl::type);
    t.Field("ScreenMode", &ScreenCarsControl::ScreenMode);
    t.Field("useGeneralDriveControls", &ScreenCarsControl::useGeneralDriveControls);
}

bool ScreenCarsControl::OnBack() {
    GUIController* gui = controller.get();
    if (!gui) gui = GUIController::Instance();
    Screen* pause = gui->FindPauseMenu();
    if (!pause) return false;
    gui->showScreen(pause);
    return true;
}

} // namespace Construction

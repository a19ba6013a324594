/*
 * Click asks the GUI controller to show ScreenPause; the pausing itself is not done here.
 */
#include "ui/PauseButton.h"

#include "platform/core/Reflect.h"
#include "ui/GUIController.h"
#include "ui/ScreenPause.h"

namespace Construction {

GW_REFLECT(PauseButton) { t.Method("Click", &PauseButton::Click); }

void PauseButton::Click() { GUIController::Instance()->showScreen<ScreenPause>(); }

} // namespace Construction

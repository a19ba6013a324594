/*
 * Publishes Click by name through reflection and answers it by showing the pause page.
 */
#include "screens/PauseButton.h"

#include "gui/GUIController.h"
#include "platform/core/Reflect.h"
#include "screens/ScreenPause.h"

namespace Construction {

GW_REFLECT(PauseButton) { t.Method("Click", &PauseButton::Click); }

void PauseButton::Click() { GUIController::Instance()->showScreen<ScreenPause>(); }

} // namespace Construction

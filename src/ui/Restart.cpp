/*
 * Click asks the GUI controller to show ScreenLoading; nothing is reset here.
 */
#include "ui/Restart.h"

#include "platform/core/Reflect.h"
#include "ui/GUIController.h"
#include "ui/ScreenLoading.h"

namespace Construction {

GW_REFLECT(Restart) { t.Method("Click", &Restart::Click); }

void Restart::Click() { GUIController::Instance()->showScreen<ScreenLoading>(); }

} // namespace Construction

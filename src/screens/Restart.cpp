/*
 * Publishes Click by name through reflection; the click shows the loading page and itself loads no
 * scene.
 */
#include "screens/Restart.h"

#include "gui/GUIController.h"
#include "platform/core/Reflect.h"
#include "screens/ScreenLoading.h"

namespace Construction {

GW_REFLECT(Restart) { t.Method("Click", &Restart::Click); }

void Restart::Click() { GUIController::Instance()->showScreen<ScreenLoading>(); }

} // namespace Construction

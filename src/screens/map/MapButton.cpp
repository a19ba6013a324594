/*
 * Takes a press of the HUD's map button to the map screen, looking up the screen manager afresh
 * each time.
 */
#include "screens/map/MapButton.h"

#include "gui/GUIController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "screens/map/ScreenMap.h"

namespace Construction {

GW_REFLECT(MapButton) { t.Method("Click", &MapButton::Click); }

void MapButton::Click() {
    GUIController* gui = GUIController::Find();
    if (!gui) {
        platform::Log::Error("Map button: there is no screen manager");
        return;
    }
    ScreenMap* map = gui->FindScreenWithCast<ScreenMap>();
    if (!map) {
        gui->showScreen<ScreenMap>(); // logs that there is none
        return;
    }
    // Open also records whether a screen was on show, which decides where resume leads.
    map->Open(*gui);
}

} // namespace Construction

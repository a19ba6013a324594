/*
 * Opens the pause page over the current mission, and does nothing without a GUI, a mission or a
 * pause page.
 */
#include "screens/settings/FocusPause.h"

#include "gui/GUIController.h"
#include "missions/MissionController.h"

namespace Construction {

void PauseMissionForFocusLoss() {
    GUIController* gui = GUIController::Find();
    MissionController* missions = MissionController::Find();
    if (!gui || !missions || !missions->CurrentMission()) return;
    Screen* active = gui->activeScreen.get();
    // A hidden active page does not count as pausing.
    if (active && active->IsShown() && active->IsPuasedGame()) return;
    if (Screen* pause = gui->FindPauseMenu()) gui->showScreen(pause);
}

} // namespace Construction

/*
 * Connects the mission flow to this module's screens by filling the handler slots of MissionPages.
 * The work sits in the initialiser of a namespace-scope constant, so it happens during static
 * initialisation without an explicit call. The two handlers that take a continuation hand it to
 * their screen and then show that screen; the other three only show theirs.
 */
#include "gui/GUIController.h"
#include "missions/MissionPages.h"
#include "screens/ScreenAutoComplete.h"
#include "screens/ScreenContractCompleted.h"
#include "screens/ScreenLose.h"
#include "screens/ScreenMissionText.h"
#include "screens/ScreenVictory.h"

#include <utility>

namespace Construction {
namespace {

// The contract's turns shown on this module's pages (see MissionPages).
[[maybe_unused]] const bool missionPagesInstalled = [] {
    MissionPages& pages = MissionPages::Handlers();
    // The text is set before the page is shown. False means that onRead was neither stored nor
    // run.
    pages.briefing = [](GUIController& gui, int number, const std::vector<std::string>& slides,
                        std::function<void()> onRead) {
        auto* text = gui.FindScreenWithCast<ScreenMissionText>();
        if (!text) return false;
        text->InitText(number, slides, std::move(onRead));
        gui.showScreen(text);
        return true;
    };
    pages.contractCompleted = [](GUIController& gui, std::function<void()> onLeave) {
        auto* completed = gui.FindScreenWithCast<ScreenContractCompleted>();
        if (!completed) return false;
        completed->SetClickAction(std::move(onLeave));
        gui.showScreen(completed);
        return true;
    };
    pages.missionWon = [](GUIController& gui) { gui.showScreen<ScreenVictory>(); };
    pages.missionLost = [](GUIController& gui) { gui.showScreen<ScreenLose>(); };
    pages.skipOffer = [](GUIController& gui) { gui.showScreen<ScreenAutoComplete>(); };
    return true;
}();

} // namespace
} // namespace Construction

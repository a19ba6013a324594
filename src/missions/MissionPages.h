#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Construction {

class GUIController;

/// The pages a contract shows the player at its turns. The missions only announce the turn,
/// with the running game's screen manager; the screens module answers each announcement by
/// showing its page (screens/MissionPageHandlers.cpp installs the handlers at start-up).
/// Missions therefore never name a screen class, and the screens may read the missions.
struct MissionPages {
    /// Before a mission: its number counted from 1, its briefing slides, and what runs once
    /// the player has read them. False when the game has no briefing page.
    std::function<bool(GUIController& gui, int number, const std::vector<std::string>& slides,
                       std::function<void()> onRead)>
        briefing;
    /// The contract's last mission was won; leaving the page runs onLeave. False when the game
    /// has no such page (the contract then finishes at once).
    std::function<bool(GUIController& gui, std::function<void()> onLeave)> contractCompleted;
    /// A mission that is not the contract's last one was won.
    std::function<void(GUIController& gui)> missionWon;
    /// A mission was failed.
    std::function<void(GUIController& gui)> missionLost;
    /// The offer to skip a mission that was failed before.
    std::function<void(GUIController& gui)> skipOffer;

    /// The one set of handlers of the game.
    static MissionPages& Handlers() {
        static MissionPages handlers;
        return handlers;
    }
};

} // namespace Construction

#pragma once

#include "GameSession.h"
#include "Options.h"

namespace platform {
class ScenarioRunner;
}

namespace groundwork_app {

/// Runs the frames of the game until the player quits, the window closes, the frame limit or
/// the scenario's end is reached, or a stop signal comes; then shuts the session down.
/// Returns the exit code (see Options.h).
int RunGame(GameSession& session, const Options& options, platform::ScenarioRunner* scenario);

} // namespace groundwork_app

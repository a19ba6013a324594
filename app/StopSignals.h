#pragma once

namespace groundwork_app {

/// SIGINT and SIGTERM end the game promptly wherever it is. In the frame loop the run ends
/// after the current frame and shuts down as usual; a frame (or the shutdown) that is not over
/// within kStopGraceSeconds, a second signal, or a signal before the loop (start-up, scene
/// loading, a call blocked in the system) ends the process at once. Nothing is lost by that:
/// the profile and the preferences are written atomically, so a file is never half-written.
///
/// Install first of all, so that a stop signal works from the start; the window library keeps
/// handlers that are already installed.
void InstallStopHandlers();

/// Marks the frame loop as entered (a signal then asks it to stop) or left.
void SetInFrameLoop(bool inLoop);
/// True once a stop signal asked the frame loop to end.
bool StopRequested();
/// The exit code of a run a signal stopped: 128 + the signal's number.
int StopExitCode();

} // namespace groundwork_app

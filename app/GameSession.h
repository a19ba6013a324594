#pragma once

#include "Options.h"
#include "platform/core/World.h"

#include <memory>

namespace platform {
class DataFolderLock;
class DebugOverlay;
class Renderer;
class Toast;
class Window;
} // namespace platform

namespace groundwork_app {

/// What a run of the executable holds from start-up to shutdown. The members are made in this
/// order and, when a start-up step fails, given up in the reverse one.
struct GameSession {
    GameSession();
    ~GameSession();

    std::unique_ptr<platform::DataFolderLock> dataLock;
    std::unique_ptr<platform::Window> window; ///< null in a headless run
    std::unique_ptr<platform::Renderer> renderer;
    platform::World world;
    std::unique_ptr<platform::DebugOverlay> overlay; ///< with a window only
    std::unique_ptr<platform::Toast> toast;          ///< with a window only
    bool screenshotWanted = false;                   ///< F12 was pressed
    int settingsListener = 0; ///< the window's part of the settings (removed on Close)

    /// Takes the data folder, opens the window, its renderer and sound (or the headless
    /// stand-ins) and installs the UI. Returns kDone, or the exit code after logging why not.
    int Start(const Options& options);
    /// Ends the world and closes the drawing and sound, after the world's Quit.
    void Close();
};

} // namespace groundwork_app

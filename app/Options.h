#pragma once

#include <optional>
#include <string>

namespace groundwork_app {

/// Exit codes: 0 a normal run (or a scenario that passed), 1 a scenario that failed, 2 bad
/// input (arguments, content folder, scene, scenario file, no display without --headless),
/// 3 another copy of the game runs on the same data folder, 128 + the signal's number when
/// SIGINT (130) or SIGTERM (143) stopped the game.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;
constexpr int kAlreadyRunning = 3;

/// A content tool run instead of the game (see tools/ToolModes.h).
enum class Tool { None, MapSnapshot, CarPictures, MenuPictures };

/// The command line of the executable.
struct Options {
    bool headless = false;
    bool sound = false;
    long frames = -1;
    double seconds = -1;
    double fixedDt = 1.0 / 60.0;
    std::string scene = "menu";
    std::string dataDir;
    std::string contentDir;
    std::string logFile;
    std::string screenshot;
    std::string scenario;
    bool debugBuild = false;
    bool windowed = false;
    bool fullscreen = false;
    bool fixedDtGiven = false;
    bool debugOverlay = false;
    bool mapSnapshot = false;
    bool carPictures = false;
    bool menuPictures = false;
    std::string ads;       ///< "house" or "scripted"; empty: the scene's (scenarios: scripted)
    std::string debugAds;  ///< "on" or "off": the fake advert page; empty: the scene's
    std::string reminders; ///< "desktop" or "file"; empty: chosen (a headless run: file)
    double screenshotEvery = 0;
    std::string screenshotDir = "shots";

    /// The tool to run: the menu pictures before the map snapshot before the car pictures.
    Tool tool() const {
        return menuPictures  ? Tool::MenuPictures
               : mapSnapshot ? Tool::MapSnapshot
               : carPictures ? Tool::CarPictures
                             : Tool::None;
    }
};

/// Reads the command line into options. Returns the exit code when the run ends here (--help,
/// --version, or an argument that is not understood).
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

/// Applies the folders and switches of the options (log file, data and content folders, debug
/// build) and refuses combinations that cannot run. Returns kDone, or kBadInput after logging
/// why.
int ApplyOptions(Options& options);

} // namespace groundwork_app

/*
 * Turns the argument list into an Options value and then puts that value into effect. ParseOptions
 * binds each argument to a field, so a field whose argument is absent keeps its default from
 * Options.h. ApplyOptions then hands the folders, overrides and switches to process-wide platform
 * settings and refuses runs that cannot work. It has to follow ParseOptions and come before
 * GameSession::Start, which locks the data folder chosen here.
 */
#include "Options.h"

#include "frame/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Application.h"
#include "platform/io/Paths.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/Reminders.h"

#include <CLI/CLI.hpp>

#include <filesystem>

#ifndef GROUNDWORK_VERSION
// Fallback when the build defines no version. GameSession.cpp has the same one, and they must stay
// equal or --version and the start-up log would disagree.
#define GROUNDWORK_VERSION "0.0.0"
#endif

namespace groundwork_app {

namespace {

/// The flags of the content tools.
void AddToolFlags(CLI::App& app, Options& options) {
    // The tool flags do not exclude one another. With --map-snapshot and --menu-pictures together,
    // Options::tool() picks the menu pictures.
    app.add_flag("--map-snapshot", options.mapSnapshot,
                 "Draw the game scene's map camera into the map picture, then quit (needs a "
                 "window)");
    app.add_flag("--car-pictures", options.carPictures,
                 "Draw the picture of every vehicle into textures/cars/, then quit");
    app.add_flag(
        "--menu-pictures", options.menuPictures,
        "Draw the missing contract and mission pictures, menu panels and map marker, then quit");
}

} // namespace

// An empty result means the run goes on. Test for a value, not for nonzero: --help ends the run
// with code 0. The bound fields are written during app.parse, not while the options are being
// declared.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Groundwork: a construction-machinery simulator", "groundwork"};
    app.set_version_flag("--version", std::string("groundwork ") + GROUNDWORK_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    app.add_flag("--sound", options.sound,
                 "Keep the sound of a headless run, played in real time (to record it)");
    // Zero is accepted and runs no frames; the default of -1, which means no limit, cannot be
    // typed.
    app.add_option("--frames", options.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    // FrameLoop converts this to a frame count using the fixed frame time, so 2 seconds at 1/60
    // gives 120 frames. When --frames is given too, it wins.
    app.add_option("--seconds", options.seconds, "Run this many seconds of frames, then quit")
        ->check(CLI::NonNegativeNumber);
    // The range keeps zero out, because FrameLoop divides by this value. The option pointer is
    // kept to ask after parsing whether the argument was present.
    auto* fixedDt = app.add_option("--fixed-dt", options.fixedDt,
                                   "Frame time in seconds (headless runs, scenarios and bounded "
                                   "runs use 1/60 unless given)")
                        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--scene", options.scene, "Scene to start with (content/scenes/NAME.json)");
    app.add_option("--data-dir", options.dataDir, "Folder for the profile and preferences");
    app.add_option("--content", options.contentDir, "Content folder");
    app.add_option("--log-file", options.logFile, "Also write the log to this file");
    app.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame to this file (needs a window)");
    app.add_option("--scenario", options.scenario, "Play a scenario file, then quit");
    app.add_flag("--debug-build", options.debugBuild, "Turn on the debug-build switches");
    app.add_flag("--debug-overlay", options.debugOverlay, "Start with the debug overlay (F3) open");
    AddToolFlags(app, options);
    // Zero is rejected here, as it is the field's default and means that no periodic pictures are
    // taken.
    app.add_option("--screenshot-every", options.screenshotEvery,
                   "With --scenario: write a numbered screenshot every SECONDS of real time "
                   "(needs a window)")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot-dir", options.screenshotDir,
                   "Folder of the --screenshot-every pictures and of a scenario's screenshot "
                   "steps (default: shots)");
    app.add_option("--ads", options.ads, "Advert service: house (the game's own) or scripted")
        ->check(CLI::IsMember({"house", "scripted"}));
    app.add_option("--debug-ads", options.debugAds,
                   "on: the fake advert page stands in for every advert; off: real adverts")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--reminders", options.reminders,
                   "Where reminders go: desktop (notifications on user timers) or file "
                   "(reminders.json in the data folder)")
        ->check(CLI::IsMember({"desktop", "file"}));
    auto* windowed = app.add_flag("--windowed", options.windowed, "Start in a window");
    // Giving both is a parse error. With neither, a normal run takes the saved window mode.
    app.add_flag("--fullscreen", options.fullscreen, "Start full screen")->excludes(windowed);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // CLI::Success derives from CLI::ParseError, so its handler must stay first, or --help and
        // --version would return kBadInput.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        // Called for the message it prints; CLI11's own exit code is dropped so that callers see
        // just the codes listed in Options.h.
        app.exit(error);
        return kBadInput;
    }
    // The value alone cannot tell, since a typed 1/60 may equal the default. When set, even an
    // unbounded window run steps fixed frames.
    options.fixedDtGiven = fixedDt->count() > 0;
    return std::nullopt;
}

namespace {

/// Refuses the options that need a window in a headless run, and screenshots without the
/// scenario they follow.
bool CheckCombinations(const Options& options) {
    using platform::Log;
    if (options.headless && !options.screenshot.empty()) {
        Log::Error("--screenshot needs a window: run without --headless");
        return false;
    }
    if (options.screenshotEvery > 0) {
        if (options.scenario.empty()) {
            Log::Error("--screenshot-every goes with --scenario");
            return false;
        }
        if (options.headless) {
            Log::Error("--screenshot-every needs a window: run without --headless");
            return false;
        }
    }
    if (options.mapSnapshot && options.headless) {
        Log::Error("--map-snapshot needs a window: run without --headless");
        return false;
    }
    return true;
}

} // namespace

// Takes options by non-const reference because --map-snapshot replaces the chosen scene at the
// end.
int ApplyOptions(Options& options) {
    // The log file comes first so that the errors reported further down reach it too.
    if (!options.logFile.empty() && !platform::Log::SetFile(options.logFile)) {
        platform::Log::Error("Cannot open the log file " + options.logFile);
        return kBadInput;
    }
    if (!options.dataDir.empty()) platform::Paths::SetDataFolder(options.dataDir);
    if (!options.contentDir.empty()) platform::Paths::SetContentRoot(options.contentDir);
    platform::Application::SetDebugBuild(options.debugBuild);
    platform::Application::SetVersion(GROUNDWORK_VERSION);
    // A scenario plays without a hand to close an advert page: its adverts close at once
    // unless --ads asks for the house adverts.
    if (!options.ads.empty())
        platform::AdsSdk::SetBackendOverride(options.ads);
    else if (!options.scenario.empty())
        platform::AdsSdk::SetBackendOverride("scripted");
    // Three states: empty leaves the scene's choice alone, "on" forces true and "off" forces
    // false. The parser has already refused other words.
    if (!options.debugAds.empty()) platform::AdsSdk::SetDebugAdsOverride(options.debugAds == "on");
    // A headless run (tests, tools) never schedules real desktop notifications.
    if (!options.reminders.empty())
        platform::ReminderService::SetBackendOverride(options.reminders);
    else if (options.headless)
        platform::ReminderService::SetBackendOverride("file");

    // Read back from Paths, so the check covers the default folder as well as one given with
    // --content.
    std::string content = platform::Paths::ContentRoot();
    // With an error code, is_directory returns false on a failed lookup instead of throwing, and
    // the run ends with the message below.
    std::error_code ignored;
    if (!std::filesystem::is_directory(content, ignored)) {
        platform::Log::Error("Content folder not found: " + content +
                             " (give it with --content DIR)");
        return kBadInput;
    }
    platform::Resources::SetContentRoot(content);
    if (!CheckCombinations(options)) return kBadInput;
    // The map picture is the game scene's map camera.
    if (options.mapSnapshot) options.scene = Construction::GameManager::GAME_SCENE_NAME;
    return kDone;
}

} // namespace groundwork_app

// The groundwork executable: reads the command line, sets up the data and content folders,
// loads the first scene and runs the frame loop.
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Paths.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <thread>

#ifndef GROUNDWORK_VERSION
#define GROUNDWORK_VERSION "0.0.0"
#endif

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested = true; }

struct Options {
    bool headless = false;
    long frames = -1;
    double seconds = -1;
    double fixedDt = 1.0 / 60.0;
    std::string scene = "menu";
    std::string dataDir;
    std::string contentDir;
    std::string logFile;
    bool debugBuild = false;
    bool windowed = false;
    bool fullscreen = false;
};

/// Exit codes: 0 a normal run, 2 bad input (arguments, content folder, scene).
constexpr int kBadInput = 2;

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Groundwork: a construction-machinery simulator", "groundwork"};
    app.set_version_flag("--version", std::string("groundwork ") + GROUNDWORK_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    app.add_option("--frames", options.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "Run this many seconds of frames, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", options.fixedDt, "Frame time in seconds for headless runs")
        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--scene", options.scene, "Scene to start with (content/scenes/NAME.json)");
    app.add_option("--data-dir", options.dataDir, "Folder for the profile and preferences");
    app.add_option("--content", options.contentDir, "Content folder");
    app.add_option("--log-file", options.logFile, "Also write the log to this file");
    app.add_flag("--debug-build", options.debugBuild, "Turn on the debug-build switches");
    auto* windowed = app.add_flag("--windowed", options.windowed, "Start in a window");
    app.add_flag("--fullscreen", options.fullscreen, "Start full screen")->excludes(windowed);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return kBadInput;
    }

    if (!options.logFile.empty() && !platform::Log::SetFile(options.logFile)) {
        platform::Log::Error("Cannot open the log file " + options.logFile);
        return kBadInput;
    }
    if (!options.dataDir.empty()) platform::Paths::SetDataFolder(options.dataDir);
    if (!options.contentDir.empty()) platform::Paths::SetContentRoot(options.contentDir);
    platform::Application::SetDebugBuild(options.debugBuild);
    platform::Application::SetVersion(GROUNDWORK_VERSION);

    std::string content = platform::Paths::ContentRoot();
    std::error_code ignored;
    if (!std::filesystem::is_directory(content, ignored)) {
        platform::Log::Error("Content folder not found: " + content +
                             " (give it with --content DIR)");
        return kBadInput;
    }
    platform::Resources::SetContentRoot(content);

    // There is no window yet: every run is headless.
    platform::Log::Info(std::string("Groundwork ") + GROUNDWORK_VERSION + " (headless), content " +
                        content);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    platform::World world;
    if (!world.LoadSceneNow(options.scene)) return kBadInput;

    const float frameTime = static_cast<float>(options.fixedDt);
    long frameLimit = options.frames;
    if (frameLimit < 0 && options.seconds >= 0)
        frameLimit = static_cast<long>(std::ceil(options.seconds / options.fixedDt - 1e-9));
    // A bounded run goes as fast as it can; an open-ended one keeps to real time.
    const bool realTime = frameLimit < 0;
    auto nextFrame = std::chrono::steady_clock::now();
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (stopRequested || world.quitRequested()) break;
        world.RunFrame(frameTime);
        if (realTime) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(options.fixedDt));
            std::this_thread::sleep_until(nextFrame);
        }
    }
    world.Quit();
    platform::Log::Info("Groundwork stopped after " + std::to_string(world.time.frameCount) +
                        " frames");
    return 0;
}

// The groundwork executable: reads the command line, sets up the data and content folders,
// loads the first scene and runs the frame loop, in a window or headless.
#include "frame/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/gl/DebugOverlay.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Window.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Paths.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Toast.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiContext.h"
#include "services/LocalizationService.h"
#include "tools/MenuPictures.h"
#include "tools/ToolModes.h"

#if __has_include("platform/scenario/ScenarioRunner.h")
#include "platform/scenario/ScenarioRunner.h"
#define GROUNDWORK_HAS_SCENARIOS 1
#endif

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <thread>
#include <unistd.h>

#ifndef GROUNDWORK_VERSION
#define GROUNDWORK_VERSION "0.0.0"
#endif

namespace {

// SIGINT and SIGTERM end the game promptly wherever it is. In the frame loop the run ends
// after the current frame and shuts down as usual; a frame (or the shutdown) that is not over
// within STOP_GRACE_SECONDS, a second signal, or a signal before the loop (start-up, scene
// loading, a call blocked in the system) ends the process at once. Nothing is lost by that:
// the profile and the preferences are written atomically, so a file is never half-written.
constexpr unsigned STOP_GRACE_SECONDS = 2;
std::atomic<bool> stopRequested{false};
std::atomic<bool> inFrameLoop{false};
std::atomic<int> stopSignal{0};

[[noreturn]] void ExitAtOnce(int signalNumber) {
    static const char message[] = "Groundwork stopped by a signal\n";
    ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    ::_exit(128 + signalNumber);
}

void RequestStop(int signalNumber) {
    if (!inFrameLoop || stopRequested) ExitAtOnce(signalNumber);
    stopSignal = signalNumber;
    stopRequested = true;
    ::alarm(STOP_GRACE_SECONDS);
}

void StopGraceOver(int) { ExitAtOnce(stopSignal); }

void InstallStopHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART: a call blocked when the signal comes returns instead of waiting on.
    action.sa_flags = 0;
    action.sa_handler = RequestStop;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    action.sa_handler = StopGraceOver;
    ::sigaction(SIGALRM, &action, nullptr);
}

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
    double screenshotEvery = 0;
    std::string screenshotDir = "shots";
};

/// Exit codes: 0 a normal run (or a scenario that passed), 1 a scenario that failed, 2 bad
/// input (arguments, content folder, scene, scenario file, no display without --headless),
/// 3 another copy of the game runs on the same data folder, 128 + the signal's number when
/// SIGINT (130) or SIGTERM (143) stopped the game.
constexpr int kFailed = 1;
constexpr int kBadInput = 2;
constexpr int kAlreadyRunning = 3;

/// A text in the player's language, or the given English text before the languages are read.
std::string Localized(const std::string& key, const std::string& english) {
    using ZQ::Localization::LocalizationService;
    if (!LocalizationService::IsAwake()) return english;
    std::string text = LocalizationService::Instance()->GetTextByKey(key);
    return text.empty() || text.front() == '[' ? english : text;
}

} // namespace

int main(int argc, char** argv) {
    // First of all, so that a stop signal works from the start; the window library keeps
    // handlers that are already installed.
    InstallStopHandlers();
    Options options;
    CLI::App app{"Groundwork: a construction-machinery simulator", "groundwork"};
    app.set_version_flag("--version", std::string("groundwork ") + GROUNDWORK_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    app.add_flag("--sound", options.sound,
                 "Keep the sound of a headless run, played in real time (to record it)");
    app.add_option("--frames", options.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "Run this many seconds of frames, then quit")
        ->check(CLI::NonNegativeNumber);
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
    app.add_flag("--map-snapshot", options.mapSnapshot,
                 "Draw the game scene's map camera into the map picture, then quit (needs a "
                 "window)");
    app.add_flag("--car-pictures", options.carPictures,
                 "Draw the picture of every vehicle into textures/cars/, then quit");
    app.add_flag(
        "--menu-pictures", options.menuPictures,
        "Draw the missing contract and mission pictures, menu panels and map marker, then quit");
    app.add_option("--screenshot-every", options.screenshotEvery,
                   "With --scenario: write a numbered screenshot every SECONDS of real time "
                   "(needs a window)")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot-dir", options.screenshotDir,
                   "Folder of the --screenshot-every pictures and of a scenario's screenshot "
                   "steps (default: shots)");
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
    options.fixedDtGiven = fixedDt->count() > 0;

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
    if (options.headless && !options.screenshot.empty()) {
        platform::Log::Error("--screenshot needs a window: run without --headless");
        return kBadInput;
    }
    if (options.screenshotEvery > 0) {
        if (options.scenario.empty()) {
            platform::Log::Error("--screenshot-every goes with --scenario");
            return kBadInput;
        }
        if (options.headless) {
            platform::Log::Error("--screenshot-every needs a window: run without --headless");
            return kBadInput;
        }
    }
    if (options.mapSnapshot && options.headless) {
        platform::Log::Error("--map-snapshot needs a window: run without --headless");
        return kBadInput;
    }
    if (options.menuPictures) return groundwork_app::RunMenuPictures();
    if (options.mapSnapshot) options.scene = Construction::GameManager::GAME_SCENE_NAME;

#ifdef GROUNDWORK_HAS_SCENARIOS
    std::unique_ptr<platform::ScenarioRunner> scenario;
    if (!options.scenario.empty()) {
        std::string error;
        scenario = platform::ScenarioRunner::Load(options.scenario, &error);
        if (!scenario) {
            platform::Log::Error("Scenario refused: " + error);
            return kBadInput;
        }
    }
#else
    if (!options.scenario.empty()) {
        platform::Log::Error("Scenarios are not available in this build");
        return kBadInput;
    }
#endif

    // One copy of the game per data folder: a second one would pause the first and its
    // saves would overwrite the other's progress. The lock lives until the process ends.
    std::unique_ptr<platform::DataFolderLock> dataLock;
    {
        const std::string folder = platform::Paths::DataFolder();
        std::string holder, error;
        switch (platform::DataFolderLock::Acquire(folder, &dataLock, &holder, &error)) {
        case platform::DataFolderLock::Result::Locked:
            break;
        case platform::DataFolderLock::Result::HeldElsewhere: {
            std::string message = "Groundwork is already running on the data folder " + folder +
                                  (holder.empty() ? "" : " (" + holder + ")") +
                                  ". Switch to that copy, or close it and start again; another "
                                  "folder can be given with --data-dir.";
            platform::Log::Error(message);
            if (!options.headless)
                platform::Window::ShowErrorMessage("Groundwork is already running", message);
            return kAlreadyRunning;
        }
        case platform::DataFolderLock::Result::Failed:
            platform::Log::Warning("The data folder cannot be locked (" + error +
                                   "): do not start a second copy on it");
            break;
        }
    }

    // The window, its renderer and sound; headless runs draw nothing and stay silent.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
    if (!options.headless) {
        platform::WindowOptions windowOptions;
        windowOptions.fullscreen = options.fullscreen;
        std::string error;
        window = platform::Window::Open(windowOptions, &error);
        if (!window) {
            platform::Log::Error("Cannot open the game window: " + error +
                                 ". Run with --headless to play without a display.");
            return kBadInput;
        }
        auto gl = platform::GlRenderer::Create(*window, &error);
        if (!gl) {
            platform::Log::Error("Cannot draw in the game window: " + error +
                                 ". Run with --headless to play without a display.");
            return kBadInput;
        }
        renderer = std::move(gl);
    } else {
        renderer = std::make_unique<platform::NullRenderer>();
        platform::AudioDevice::SetSilent(!options.sound);
    }
    platform::Renderer::SetCurrent(renderer.get());
    platform::Log::Info(std::string("Groundwork ") + GROUNDWORK_VERSION +
                        (options.headless ? " (headless)" : " (window)") + ", content " + content);

    // Every button clicks audibly, also on menus over a paused game.
    platform::Button::SetClickFeedback(
        [] { platform::Audio::PlayInterface("audio/click.wav", 0.5f); });

    platform::World world;
    platform::UiContext& ui = platform::UiContext::Get();
    ui.Install(world);
    ui.SetScreenSize(platform::Screen::width(), platform::Screen::height());

    std::unique_ptr<platform::DebugOverlay> overlay;
    std::unique_ptr<platform::Toast> toast;
    bool screenshotWanted = false;
    if (window) {
        overlay = std::make_unique<platform::DebugOverlay>();
        toast = std::make_unique<platform::Toast>();
        overlay->SetVisible(options.debugOverlay);
        window->debugOverlayToggled.Add([&overlay] { overlay->Toggle(); });
        window->screenshotRequested.Add([&screenshotWanted] { screenshotWanted = true; });
        window->resized.Add([&ui](int width, int height) { ui.SetScreenSize(width, height); });
        window->focusChanged.Add([](bool focused) {
            if (!focused) platform::Input::InjectReleaseAll();
        });
    }

    if (!world.LoadSceneNow(options.scene)) return kBadInput;
    if (options.mapSnapshot || options.carPictures) {
        int result = options.mapSnapshot
                         ? groundwork_app::RunMapSnapshot(world, *renderer,
                                                          static_cast<float>(options.fixedDt))
                         : groundwork_app::RunCarPictures(world, *renderer);
        world.Quit();
        renderer.reset();
        window.reset();
        platform::AudioDevice::Close();
        return result;
    }

    long frameLimit = options.frames;
    if (frameLimit < 0 && options.seconds >= 0)
        frameLimit = static_cast<long>(std::ceil(options.seconds / options.fixedDt - 1e-9));
    const bool bounded = frameLimit >= 0 || !options.scenario.empty();
    // Headless and bounded runs step fixed frames so that they replay the same way; a
    // window played by a person follows the real clock.
    const bool fixedFrames = !window || bounded || options.fixedDtGiven;
    // An open-ended headless run keeps to real time, and so does one that sounds (its sound
    // plays in real time); a bounded one goes as fast as it can.
    const bool pacedHeadless = !window && (!bounded || options.sound);
    const float fixedFrameTime = static_cast<float>(options.fixedDt);
    int exitCode = 0;

#ifdef GROUNDWORK_HAS_SCENARIOS
    // Headless runs draw nothing: their scenarios skip screenshot steps.
    if (scenario) scenario->SetScreenshotFolder(options.screenshotDir);
    if (scenario && window) {
        scenario->SetScreenshotHandler(
            [&renderer](const std::string& file) { return renderer->SaveScreenshot(file); });
    }
#endif

    using Clock = std::chrono::steady_clock;
    // Numbered pictures of a scenario run, one per period of real time.
    const auto runStart = Clock::now();
    int periodicShots = 0;
    if (options.screenshotEvery > 0) {
        std::error_code error;
        std::filesystem::create_directories(options.screenshotDir, error);
        if (error) {
            platform::Log::Error("Cannot make the screenshot folder " + options.screenshotDir +
                                 ": " + error.message());
            return kBadInput;
        }
    }
    auto nextFrame = Clock::now();
    auto lastFrame = Clock::now();
    // Loading a scene or writing a screenshot takes real time that is no game time: the next
    // frame starts its clock when that is over, instead of catching up on it in one go.
    bool restartFrameClock = false;
    world.sceneLoaded.Add([&restartFrameClock](platform::Scene&) { restartFrameClock = true; });
    bool focusPaused = false;
    inFrameLoop = true;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (stopRequested || world.quitRequested()) break;
        if (window && !window->PollEvents()) break;

        // In the background the game holds still (a person's session only: automated runs
        // must not depend on where the focus is).
        bool inBackground = window && !bounded && !window->hasFocus();
        if (inBackground != focusPaused) {
            focusPaused = inBackground;
            platform::AudioDevice::SetFocusPaused(focusPaused);
            platform::Log::Info(focusPaused ? "Game paused: the window lost the focus"
                                            : "Game resumed");
        }
        if (focusPaused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            lastFrame = Clock::now();
            --frame;
            continue;
        }

        auto frameStart = Clock::now();
        // The real time of the frame, however long: the world's fixed-step accumulator keeps
        // game time equal to it and caps only the steps one frame may run.
        float deltaTime = fixedFrameTime;
        if (!fixedFrames) deltaTime = std::chrono::duration<float>(frameStart - lastFrame).count();
        lastFrame = frameStart;

        world.RunFrame(deltaTime);
        renderer->Render(world);
        // Game and drawing of this frame; the overlay shows it in the next one.
        renderer->SetFrameMilliseconds(
            std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count());

        if (options.screenshotEvery > 0 &&
            std::chrono::duration<double>(Clock::now() - runStart).count() >=
                options.screenshotEvery * (periodicShots + 1)) {
            char name[32];
            std::snprintf(name, sizeof(name), "%04d.png", ++periodicShots);
            renderer->SaveScreenshot(options.screenshotDir + "/" + name);
        }
        if (screenshotWanted) {
            screenshotWanted = false;
            std::string file = platform::Paths::NewScreenshotFile();
            bool saved = !file.empty() && renderer->SaveScreenshot(file);
            restartFrameClock = true;
            if (toast)
                toast->Show(saved ? Localized("screenshot.saved", "Screenshot saved")
                                  : Localized("screenshot.failed", "Screenshot not saved"));
        }
        bool lastOfRun = frameLimit >= 0 && frame + 1 == frameLimit;
        if (lastOfRun && !options.screenshot.empty() &&
            !renderer->SaveScreenshot(options.screenshot)) {
            exitCode = kBadInput;
        }

#ifdef GROUNDWORK_HAS_SCENARIOS
        if (scenario) {
            auto status = scenario->Tick();
            if (status != platform::ScenarioRunner::Status::Running) {
                // The runner logs a pass itself; a failure is printed here with its step.
                if (status == platform::ScenarioRunner::Status::Failed) {
                    platform::Log::Error("Scenario failed: " + scenario->failure());
                    exitCode = kFailed;
                }
                if (window) window->Present();
                break;
            }
        }
#endif
        if (window) window->Present();
        if (restartFrameClock) {
            restartFrameClock = false;
            lastFrame = Clock::now();
        }
        if (pacedHeadless || (window && !fixedFrames)) {
            // Vsync normally paces the window; this keeps an unsynchronised display (or a
            // headless run) from spinning.
            nextFrame += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(window ? 1.0 / 120.0 : options.fixedDt));
            if (nextFrame < Clock::now() - std::chrono::milliseconds(100)) nextFrame = Clock::now();
            std::this_thread::sleep_until(nextFrame);
        }
    }
    inFrameLoop = false;
    if (stopRequested) {
        exitCode = 128 + stopSignal;
        platform::Log::Info("Stop signal received: ending the run");
    }
    if (window) {
        const platform::RenderStats& stats = renderer->stats();
        platform::Log::Info("Last frame: " + std::to_string(stats.drawCalls) + " draw calls, " +
                            std::to_string(stats.batches) + " batches, " +
                            std::to_string(stats.renderers) + " renderers, " +
                            std::to_string(stats.triangles) + " triangles");
    }
    world.Quit();
    platform::Log::Info("Groundwork stopped after " + std::to_string(world.time.frameCount) +
                        " frames");
    overlay.reset();
    toast.reset();
    renderer.reset();
    window.reset();
    platform::AudioDevice::Close();
    return exitCode;
}

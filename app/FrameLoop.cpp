#include "FrameLoop.h"

#include "StopSignals.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gl/Window.h"
#include "platform/io/Paths.h"
#include "platform/render/Renderer.h"
#include "platform/render/Toast.h"
#include "platform/scenario/ScenarioRunner.h"
#include "screens/settings/FocusPause.h"
#include "screens/settings/GameSettings.h"
#include "services/LocalizationService.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace groundwork_app {

namespace {

using Clock = std::chrono::steady_clock;

/// A text in the player's language, or the given English text before the languages are read.
std::string Localized(const std::string& key, const std::string& english) {
    using ZQ::Localization::LocalizationService;
    if (!LocalizationService::IsAwake()) return english;
    std::string text = LocalizationService::Instance()->GetTextByKey(key);
    return text.empty() || text.front() == '[' ? english : text;
}

/// The frame loop of one run and the clocks it keeps.
class FrameLoop {
public:
    FrameLoop(GameSession& session, const Options& options, platform::ScenarioRunner* scenario)
        : session_(session), options_(options), scenario_(scenario), window_(session.window.get()) {
        frameLimit_ = options.frames;
        if (frameLimit_ < 0 && options.seconds >= 0)
            frameLimit_ = static_cast<long>(std::ceil(options.seconds / options.fixedDt - 1e-9));
        bounded_ = frameLimit_ >= 0 || !options.scenario.empty();
        // Headless and bounded runs step fixed frames so that they replay the same way; a
        // window played by a person follows the real clock.
        fixedFrames_ = !window_ || bounded_ || options.fixedDtGiven;
        // An open-ended headless run keeps to real time, and so does one that sounds (its
        // sound plays in real time); a bounded one goes as fast as it can.
        pacedHeadless_ = !window_ && (!bounded_ || options.sound);
    }

    ~FrameLoop() {
        if (sceneLoadedId_) session_.world.sceneLoaded.Remove(sceneLoadedId_);
    }
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Returns kDone, or kBadInput when the screenshot folder cannot be made.
    int Prepare();
    void Run();
    int exitCode() const { return exitCode_; }

private:
    bool PausedInBackground();
    void RunFrame(long frame);
    void TakeScreenshots(long frame);
    bool ScenarioOver();
    void WaitForNextFrame();

    GameSession& session_;
    const Options& options_;
    platform::ScenarioRunner* scenario_;
    platform::Window* window_;
    long frameLimit_ = -1;
    bool bounded_ = false;
    bool fixedFrames_ = true;
    bool pacedHeadless_ = false;
    int exitCode_ = kDone;

    Clock::time_point runStart_ = Clock::now();
    Clock::time_point nextFrame_ = Clock::now();
    Clock::time_point lastFrame_ = Clock::now();
    // Loading a scene or writing a screenshot takes real time that is no game time: the next
    // frame starts its clock when that is over, instead of catching up on it in one go.
    bool restartFrameClock_ = false;
    bool focusPaused_ = false;
    bool focusMuted_ = false;
    int periodicShots_ = 0; ///< numbered pictures of a scenario run, one per period
    int sceneLoadedId_ = 0;
};

int FrameLoop::Prepare() {
    // Headless runs draw nothing: their scenarios skip screenshot steps.
    if (scenario_) scenario_->SetScreenshotFolder(options_.screenshotDir);
    if (scenario_ && window_) {
        platform::Renderer* renderer = session_.renderer.get();
        scenario_->SetScreenshotHandler(
            [renderer](const std::string& file) { return renderer->SaveScreenshot(file); });
    }
    if (options_.screenshotEvery > 0) {
        std::error_code error;
        std::filesystem::create_directories(options_.screenshotDir, error);
        if (error) {
            platform::Log::Error("Cannot make the screenshot folder " + options_.screenshotDir +
                                 ": " + error.message());
            return kBadInput;
        }
    }
    runStart_ = nextFrame_ = lastFrame_ = Clock::now();
    sceneLoadedId_ =
        session_.world.sceneLoaded.Add([this](platform::Scene&) { restartFrameClock_ = true; });
    return kDone;
}

void FrameLoop::Run() {
    SetInFrameLoop(true);
    for (long frame = 0; frameLimit_ < 0 || frame < frameLimit_; ++frame) {
        if (StopRequested() || session_.world.quitRequested()) break;
        if (window_ && !window_->PollEvents()) break;
        if (PausedInBackground()) {
            --frame;
            continue;
        }
        RunFrame(frame);
        if (ScenarioOver()) {
            if (window_) window_->Present();
            break;
        }
        if (window_) window_->Present();
        if (restartFrameClock_) {
            restartFrameClock_ = false;
            lastFrame_ = Clock::now();
        }
        WaitForNextFrame();
    }
    SetInFrameLoop(false);
}

// In the background the game holds still and a mission shows its pause page, so the player
// comes back to a stopped game and resumes it by choice; the sound goes quiet. Either can be
// switched off in the settings. A person's session only: automated runs must not depend on
// where the focus is.
bool FrameLoop::PausedInBackground() {
    using Construction::GameSettings;
    bool inBackground = window_ && !bounded_ && !window_->hasFocus();
    bool hold = inBackground && GameSettings::Current().autoPause;
    bool mute = inBackground && GameSettings::Current().muteInBackground;
    if (mute != focusMuted_) {
        focusMuted_ = mute;
        platform::AudioDevice::SetFocusPaused(mute);
    }
    if (hold != focusPaused_) {
        focusPaused_ = hold;
        if (hold) Construction::PauseMissionForFocusLoss();
        platform::Log::Info(focusPaused_ ? "Game paused: the window lost the focus"
                                         : "Game resumed");
    }
    if (!focusPaused_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lastFrame_ = Clock::now();
    return true;
}

void FrameLoop::RunFrame(long frame) {
    auto frameStart = Clock::now();
    // The real time of the frame, however long: the world's fixed-step accumulator keeps game
    // time equal to it and caps only the steps one frame may run.
    float deltaTime = static_cast<float>(options_.fixedDt);
    if (!fixedFrames_) deltaTime = std::chrono::duration<float>(frameStart - lastFrame_).count();
    lastFrame_ = frameStart;

    platform::Renderer& renderer = *session_.renderer;
    session_.world.RunFrame(deltaTime);
    renderer.Render(session_.world);
    // Game and drawing of this frame; the overlay shows it in the next one.
    renderer.SetFrameMilliseconds(
        std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count());
    TakeScreenshots(frame);
}

// The periodic pictures of --screenshot-every, F12's picture into the data folder, and the
// last frame's --screenshot.
void FrameLoop::TakeScreenshots(long frame) {
    platform::Renderer& renderer = *session_.renderer;
    if (options_.screenshotEvery > 0 &&
        std::chrono::duration<double>(Clock::now() - runStart_).count() >=
            options_.screenshotEvery * (periodicShots_ + 1)) {
        char name[32];
        std::snprintf(name, sizeof(name), "%04d.png", ++periodicShots_);
        renderer.SaveScreenshot(options_.screenshotDir + "/" + name);
    }
    if (session_.screenshotWanted) {
        session_.screenshotWanted = false;
        std::string file = platform::Paths::NewScreenshotFile();
        bool saved = !file.empty() && renderer.SaveScreenshot(file);
        restartFrameClock_ = true;
        if (session_.toast)
            session_.toast->Show(saved ? Localized("screenshot.saved", "Screenshot saved")
                                       : Localized("screenshot.failed", "Screenshot not saved"));
    }
    bool lastOfRun = frameLimit_ >= 0 && frame + 1 == frameLimit_;
    if (lastOfRun && !options_.screenshot.empty() && !renderer.SaveScreenshot(options_.screenshot))
        exitCode_ = kBadInput;
}

bool FrameLoop::ScenarioOver() {
    if (!scenario_) return false;
    auto status = scenario_->Tick();
    if (status == platform::ScenarioRunner::Status::Running) return false;
    // The runner logs a pass itself; a failure is printed here with its step.
    if (status == platform::ScenarioRunner::Status::Failed) {
        platform::Log::Error("Scenario failed: " + scenario_->failure());
        exitCode_ = kFailed;
    }
    return true;
}

void FrameLoop::WaitForNextFrame() {
    if (!pacedHeadless_ && !(window_ && !fixedFrames_)) return;
    // The player's frame cap; without one, vsync normally paces the window and this only
    // keeps an unsynchronised display (or a headless run) from spinning.
    double period = options_.fixedDt;
    if (window_) {
        int cap = Construction::GameSettings::Current().frameCap;
        period = cap > 0 ? 1.0 / cap : 1.0 / 240.0;
    }
    nextFrame_ +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    if (nextFrame_ < Clock::now() - std::chrono::milliseconds(100)) nextFrame_ = Clock::now();
    std::this_thread::sleep_until(nextFrame_);
}

void LogLastFrame(const platform::Renderer& renderer) {
    const platform::RenderStats& stats = renderer.stats();
    platform::Log::Info("Last frame: " + std::to_string(stats.drawCalls) + " draw calls, " +
                        std::to_string(stats.batches) + " batches, " +
                        std::to_string(stats.renderers) + " renderers, " +
                        std::to_string(stats.triangles) + " triangles");
}

} // namespace

int RunGame(GameSession& session, const Options& options, platform::ScenarioRunner* scenario) {
    FrameLoop loop(session, options, scenario);
    if (int code = loop.Prepare(); code != kDone) return code;
    loop.Run();
    int exitCode = loop.exitCode();
    if (StopRequested()) {
        exitCode = StopExitCode();
        platform::Log::Info("Stop signal received: ending the run");
    }
    if (session.window) LogLastFrame(*session.renderer);
    session.world.Quit();
    platform::Log::Info("Groundwork stopped after " +
                        std::to_string(session.world.time.frameCount) + " frames");
    session.Close();
    return exitCode;
}

} // namespace groundwork_app

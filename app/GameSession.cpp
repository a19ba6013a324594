#include "GameSession.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/gl/DebugOverlay.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Window.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Paths.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Toast.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiContext.h"
#include "screens/settings/GameSettings.h"

#include <memory>

#ifndef GROUNDWORK_VERSION
#define GROUNDWORK_VERSION "0.0.0"
#endif

namespace groundwork_app {

namespace {

// One copy of the game per data folder: a second one would pause the first and its saves
// would overwrite the other's progress. The lock lives until the process ends.
int LockDataFolder(const Options& options, GameSession& session) {
    const std::string folder = platform::Paths::DataFolder();
    std::string holder, error;
    switch (platform::DataFolderLock::Acquire(folder, &session.dataLock, &holder, &error)) {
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
    return kDone;
}

// The window and its renderer; headless runs draw nothing and stay silent.
int OpenDisplay(const Options& options, GameSession& session) {
    if (options.headless) {
        session.renderer = std::make_unique<platform::NullRenderer>();
        platform::AudioDevice::SetSilent(!options.sound);
        return kDone;
    }
    platform::WindowOptions windowOptions;
    // The command line wins over the saved window mode for this run.
    const Construction::GameSettings& settings = Construction::GameSettings::Current();
    windowOptions.fullscreen =
        options.fullscreen || (!options.windowed && options.tool() == Tool::None &&
                               settings.windowMode != Construction::WindowMode::Windowed);
    windowOptions.vsync = settings.vsync;
    std::string error;
    session.window = platform::Window::Open(windowOptions, &error);
    if (!session.window) {
        platform::Log::Error("Cannot open the game window: " + error +
                             ". Run with --headless to play without a display.");
        return kBadInput;
    }
    auto gl = platform::GlRenderer::Create(*session.window, &error);
    if (!gl) {
        platform::Log::Error("Cannot draw in the game window: " + error +
                             ". Run with --headless to play without a display.");
        return kBadInput;
    }
    session.renderer = std::move(gl);
    return kDone;
}

platform::WindowFill FillOf(Construction::WindowMode mode) {
    switch (mode) {
    case Construction::WindowMode::Borderless:
        return platform::WindowFill::Borderless;
    case Construction::WindowMode::Fullscreen:
        return platform::WindowFill::Fullscreen;
    default:
        return platform::WindowFill::Windowed;
    }
}

// The window follows the player's display settings as they change; F11 and Alt+Enter are
// remembered as the window mode. The command line's --windowed or --fullscreen holds for the
// run until the player changes the mode.
void ConnectSettings(const Options& options, GameSession& session) {
    using Construction::GameSettings;
    platform::Window* window = session.window.get();
    auto apply = [window](bool modeToo) {
        const GameSettings& settings = GameSettings::Current();
        window->SetVSync(settings.vsync);
        if (!modeToo) return;
        platform::DisplaySize size{settings.fullscreenWidth, settings.fullscreenHeight};
        platform::WindowFill fill = FillOf(settings.windowMode);
        if (fill != window->fill() || fill == platform::WindowFill::Fullscreen)
            window->SetFill(fill, size, settings.display);
    };
    GameSettings::displayQuery = [](int display) {
        GameSettings::DisplayInfo info;
        info.displays = platform::Window::DisplayCount();
        for (const platform::DisplaySize& size : platform::Window::FullscreenSizes(display))
            info.sizes.emplace_back(size.width, size.height);
        return info;
    };
    bool commandLineMode = options.windowed || options.fullscreen || options.tool() != Tool::None;
    if (!commandLineMode) apply(true);
    auto lastMode = std::make_shared<GameSettings>(GameSettings::Current());
    session.settingsListener = GameSettings::changed().Add([apply, lastMode] {
        const GameSettings& now = GameSettings::Current();
        bool modeChanged = now.windowMode != lastMode->windowMode ||
                           now.fullscreenWidth != lastMode->fullscreenWidth ||
                           now.fullscreenHeight != lastMode->fullscreenHeight ||
                           now.display != lastMode->display;
        *lastMode = now;
        apply(modeChanged);
    });
    window->fillToggled.Add([](platform::WindowFill fill) {
        GameSettings settings = GameSettings::Current();
        settings.windowMode = fill == platform::WindowFill::Windowed
                                  ? Construction::WindowMode::Windowed
                                  : Construction::WindowMode::Borderless;
        GameSettings::Change(settings);
    });
}

// The window's keys for the overlay (F3) and screenshots (F12), its size for the UI, and a
// lost focus lets go of every held key.
void ConnectWindow(const Options& options, GameSession& session) {
    platform::UiContext& ui = platform::UiContext::Get();
    session.overlay = std::make_unique<platform::DebugOverlay>();
    session.toast = std::make_unique<platform::Toast>();
    session.overlay->SetVisible(options.debugOverlay);
    platform::Window& window = *session.window;
    window.debugOverlayToggled.Add([&session] { session.overlay->Toggle(); });
    window.screenshotRequested.Add([&session] { session.screenshotWanted = true; });
    window.resized.Add([&ui](int width, int height) { ui.SetScreenSize(width, height); });
    window.focusChanged.Add([](bool focused) {
        if (!focused) platform::Input::InjectReleaseAll();
    });
    ConnectSettings(options, session);
}

} // namespace

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

int GameSession::Start(const Options& options) {
    if (int code = LockDataFolder(options, *this); code != kDone) return code;
    if (int code = OpenDisplay(options, *this); code != kDone) return code;
    platform::Renderer::SetCurrent(renderer.get());
    platform::Log::Info(std::string("Groundwork ") + GROUNDWORK_VERSION +
                        (options.headless ? " (headless)" : " (window)") + ", content " +
                        platform::Resources::contentRoot());

    // Every button clicks audibly, also on menus over a paused game.
    platform::Button::SetClickFeedback(
        [] { platform::Audio::PlayInterface("audio/click.wav", 0.5f); });
    platform::UiContext& ui = platform::UiContext::Get();
    ui.Install(world);
    ui.SetScreenSize(platform::Screen::width(), platform::Screen::height());
    // The saved volumes and graphics values, before the first frame. The content tools draw
    // their pictures at the full quality whatever the player chose.
    if (options.tool() == Tool::None) Construction::GameSettings::ApplySaved();
    if (window) ConnectWindow(options, *this);
    return kDone;
}

void GameSession::Close() {
    if (settingsListener) Construction::GameSettings::changed().Remove(settingsListener);
    settingsListener = 0;
    Construction::GameSettings::displayQuery = nullptr;
    overlay.reset();
    toast.reset();
    renderer.reset();
    window.reset();
    platform::AudioDevice::Close();
}

} // namespace groundwork_app

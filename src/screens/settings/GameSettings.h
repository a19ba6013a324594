#pragma once

#include "platform/core/Enum.h"
#include "platform/core/Event.h"
#include "platform/render/GraphicsOptions.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Construction {

/// How the game window covers the screen: a window, a borderless window the size of the
/// display, or the display switched to a full-screen mode.
GW_ENUM(WindowMode, Windowed = 0, Borderless = 1, Fullscreen = 2)
/// A set of graphics values; Custom when the player changed one of them by hand.
GW_ENUM(GraphicsPreset, Low = 0, Medium = 1, High = 2, Custom = 3)

/// The player's settings: sound, graphics, controls and gameplay, kept in the preferences
/// (one value a key, each change written at once) and applied as soon as they change. The
/// language is the localisation service's own preference.
///
/// Values in the preferences that are out of range, of the wrong type or name no known mode
/// are replaced by their defaults when read, with one warning for all of them together; the
/// corrected values are written back.
struct GameSettings {
    // Sound: 0..1 each.
    float masterVolume = 1, engineVolume = 1, machineVolume = 1, interfaceVolume = 1;
    bool muteInBackground = true;

    // Graphics
    WindowMode windowMode = WindowMode::Windowed;
    /// The full-screen mode's size in pixels; 0 x 0 keeps the display's own mode.
    int fullscreenWidth = 0, fullscreenHeight = 0;
    int display = 0; ///< the display a full-screen game covers (0: the first)
    bool vsync = true;
    int frameCap = 0; ///< frames a second at most (30..240); 0: no cap
    GraphicsPreset preset = GraphicsPreset::High;
    platform::ShadowQuality shadows = platform::ShadowQuality::High;
    float renderScale = 1;     ///< 0.5..1 of the window's pixels
    float viewDistance = 2000; ///< 100..2000 m

    // Controls (the bindings themselves live in the bindings file)
    float cameraSensitivity = 1; ///< 0.1..10
    bool invertCameraX = false, invertCameraY = false;

    // Gameplay
    bool precisionAids = true;
    bool reminders = true; ///< reminder notifications
    bool autoPause = true; ///< pause a mission when the window loses the focus

    static constexpr int MinFrameCap = 30, MaxFrameCap = 240;
    static constexpr float MinSensitivity = 0.1f, MaxSensitivity = 10;

    /// The graphics values of a preset (Custom leaves them as they are).
    void UsePreset(GraphicsPreset value);
    /// The preset whose values these are, or Custom.
    GraphicsPreset MatchingPreset() const;
    /// What the renderer is given.
    platform::GraphicsOptions graphics() const;

    /// Reads the preferences; bad values become defaults (one warning names them all) and
    /// are written back corrected.
    static GameSettings Load();
    /// Writes every value to the preferences.
    void Save() const;

    /// The settings in force (loaded on first use).
    static const GameSettings& Current();
    /// Makes these the settings in force: saves them, applies them to the sound and the
    /// renderer at once, and tells the listeners (the window applies its part).
    static void Change(const GameSettings& settings);
    /// Loads and applies the saved settings (start-up).
    static void ApplySaved();
    /// Raised after every Change and ApplySaved.
    static platform::Event<>& changed();
    /// Forgets the settings in force (tests).
    static void ResetForTests();

    /// What the displays offer: how many there are and one's full-screen sizes (largest
    /// first). The window sets the query; without a window there is none.
    struct DisplayInfo {
        int displays = 1;
        std::vector<std::pair<int, int>> sizes;
    };
    static inline std::function<DisplayInfo(int display)> displayQuery;

    // Preference keys; the camera and precision-aid keys are those their readers use.
    static constexpr const char* MasterVolumeKey = "sound.master";
    static constexpr const char* EngineVolumeKey = "sound.engine";
    static constexpr const char* MachineVolumeKey = "sound.machine";
    static constexpr const char* InterfaceVolumeKey = "sound.interface";
    static constexpr const char* MuteInBackgroundKey = "sound.muteInBackground";
    static constexpr const char* WindowModeKey = "graphics.windowMode";
    static constexpr const char* FullscreenWidthKey = "graphics.fullscreenWidth";
    static constexpr const char* FullscreenHeightKey = "graphics.fullscreenHeight";
    static constexpr const char* DisplayKey = "graphics.display";
    static constexpr const char* VsyncKey = "graphics.vsync";
    static constexpr const char* FrameCapKey = "graphics.frameCap";
    static constexpr const char* PresetKey = "graphics.preset";
    static constexpr const char* ShadowsKey = "graphics.shadows";
    static constexpr const char* RenderScaleKey = "graphics.renderScale";
    static constexpr const char* ViewDistanceKey = "graphics.viewDistance";
    /// The same key the reminder service reads: 0 turns reminders off.
    static constexpr const char* RemindersKey = "reminders.enabled";
    static constexpr const char* AutoPauseKey = "gameplay.autoPause";
};

} // namespace Construction

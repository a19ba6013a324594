/*
 * Keeps the player's settings in memory, in the preferences and in the engine. A table of entries
 * describes how each setting is read, checked and written, and both Load and Save walk that table.
 * Current loads on first use, while Change and ApplySaved replace the shared copy, apply it to the
 * engine and then raise the changed event. The graphics preset is derived from the shadow, scale
 * and distance values whenever settings are loaded or changed, so those three values decide and
 * the stored name follows.
 */
#include "screens/settings/GameSettings.h"

#include "cameras/CameraInput.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "vehicles/ToolAids.h"

#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace Construction {

namespace {

using platform::PlayerPrefs;

// Rows of kPresets are picked by the numeric value of GraphicsPreset, so their order has to match
// that enum.
struct Preset {
    platform::ShadowQuality shadows;
    float renderScale;
    float viewDistance;
};

// Low keeps a weak integrated GPU playable: no shadow pass, half the pixels, the near map.
constexpr Preset kPresets[] = {
    {platform::ShadowQuality::Off, 0.5f, 600},
    {platform::ShadowQuality::Low, 0.75f, 1200},
    {platform::ShadowQuality::High, 1.0f, 2000},
};

/// One setting as the preferences hold it: how it is read, checked and written.
struct Entry {
    // Not owned: the text has to live as long as the static table built in Entries.
    const char* key;
    /// Reads the stored value into the settings; false (with why) when it is unusable.
    std::function<bool(GameSettings&, std::string*)> read;
    // Writes without checking, so it serves both for saving and for putting a default back.
    std::function<void(const GameSettings&)> write;
};

// The stored value of a key of the wrong kind reads as the given fallback whatever it is;
// two different fallbacks tell a wrong kind from a value.
std::optional<int> StoredInt(const char* key) {
    // A stored 60 comes back as 60 from both calls, while a wrong kind gives INT_MIN and INT_MAX.
    // A stored INT_MIN still counts as a value, since both calls then agree.
    int low = PlayerPrefs::GetInt(key, INT_MIN), high = PlayerPrefs::GetInt(key, INT_MAX);
    if (low == INT_MIN && high == INT_MAX) return std::nullopt;
    return low;
}

std::optional<float> StoredFloat(const char* key) {
    // NaN serves as the fallback because no valid setting can be NaN; it has to be tested with
    // isnan, as it never equals itself.
    float value = PlayerPrefs::GetFloat(key, std::nanf(""));
    if (std::isnan(value)) return std::nullopt;
    return value;
}

std::optional<std::string> StoredString(const char* key) {
    // One zero character, built by count because the literal "\0" would give an empty string. An
    // empty stored text therefore still counts as a value.
    const std::string none(1, '\0');
    std::string value = PlayerPrefs::GetString(key, none);
    if (value == none) return std::nullopt;
    return value;
}

// Both limits are allowed values. The lambdas capture by copy because they outlive this call's
// parameters.
Entry Number(const char* key, float GameSettings::*field, float low, float high) {
    return {key,
            [=](GameSettings& s, std::string* why) {
                std::optional<float> value = StoredFloat(key);
                // The comma expression stores the reason first and then returns false.
                if (!value) return *why = "not a number", false;
                if (!std::isfinite(*value) || *value < low || *value > high)
                    return *why = "out of range", false;
                s.*field = *value;
                return true;
            },
            [=](const GameSettings& s) { PlayerPrefs::SetFloat(key, s.*field); }};
}

Entry Whole(const char* key, int GameSettings::*field, int low, int high, bool zeroAllowed) {
    return {key,
            [=](GameSettings& s, std::string* why) {
                std::optional<int> value = StoredInt(key);
                if (!value) return *why = "not a whole number", false;
                // Zero can be let in below the lower limit: for the fullscreen width, 0 and 640
                // pass while 639 is refused.
                if (!(zeroAllowed && *value == 0) && (*value < low || *value > high))
                    return *why = "out of range", false;
                s.*field = *value;
                return true;
            },
            [=](const GameSettings& s) { PlayerPrefs::SetInt(key, s.*field); }};
}

Entry Switch(const char* key, bool GameSettings::*field) {
    return {key,
            [=](GameSettings& s, std::string* why) {
                std::optional<int> value = StoredInt(key);
                if (!value) return *why = "not 0 or 1", false;
                // Other numbers are refused rather than taken as on, so a stored 2 falls back to
                // the default.
                if (*value != 0 && *value != 1) return *why = "not 0 or 1", false;
                s.*field = *value == 1;
                return true;
            },
            [=](const GameSettings& s) { PlayerPrefs::SetInt(key, s.*field ? 1 : 0); }};
}

// Choices are stored by name, so renumbering an enum does not change what a saved preference
// means, but renaming a value makes it unknown.
template <class E> Entry Choice(const char* key, E GameSettings::*field) {
    return {key,
            [=](GameSettings& s, std::string* why) {
                std::optional<std::string> value = StoredString(key);
                if (!value) return *why = "not a name", false;
                std::optional<E> known = platform::EnumFromString<E>(*value);
                if (!known) return *why = "unknown", false;
                s.*field = *known;
                return true;
            },
            [=](const GameSettings& s) {
                PlayerPrefs::SetString(key, platform::EnumToString(s.*field));
            }};
}

const std::vector<Entry>& Entries() {
    using S = GameSettings;
    // Built once, on the first call. Its order is also the order of the keys in the warning that
    // Load writes.
    static const std::vector<Entry> entries = {
        Number(S::MasterVolumeKey, &S::masterVolume, 0, 1),
        Number(S::EngineVolumeKey, &S::engineVolume, 0, 1),
        Number(S::MachineVolumeKey, &S::machineVolume, 0, 1),
        Number(S::InterfaceVolumeKey, &S::interfaceVolume, 0, 1),
        Switch(S::MuteInBackgroundKey, &S::muteInBackground),
        Choice(S::WindowModeKey, &S::windowMode),
        Whole(S::FullscreenWidthKey, &S::fullscreenWidth, 640, 16384, true),
        Whole(S::FullscreenHeightKey, &S::fullscreenHeight, 360, 16384, true),
        Whole(S::DisplayKey, &S::display, 0, 15, false),
        Switch(S::VsyncKey, &S::vsync),
        Whole(S::FrameCapKey, &S::frameCap, S::MinFrameCap, S::MaxFrameCap, true),
        Choice(S::PresetKey, &S::preset),
        Choice(S::ShadowsKey, &S::shadows),
        Number(S::RenderScaleKey, &S::renderScale, 0.5f, 1),
        Number(S::ViewDistanceKey, &S::viewDistance, 100, 2000),
        Number(CameraInput::SensitivityKey, &S::cameraSensitivity, S::MinSensitivity,
               S::MaxSensitivity),
        Switch(CameraInput::InvertXKey, &S::invertCameraX),
        Switch(CameraInput::InvertYKey, &S::invertCameraY),
        Switch(ToolAids::PreferenceKey.c_str(), &S::precisionAids),
        Switch(S::RemindersKey, &S::reminders),
        Switch(S::AutoPauseKey, &S::autoPause),
    };
    return entries;
}

// An empty current means nothing has been loaded yet.
struct State {
    std::optional<GameSettings> current;
    platform::Event<> changed;
};

State& Shared() {
    static State state;
    return state;
}

// Covers sound volumes and graphics options only; the remaining settings are not passed on here.
void ApplyToEngine(const GameSettings& s) {
    platform::Audio::SetMasterVolume(s.masterVolume);
    platform::Audio::SetGroupVolume(platform::SoundGroup::Engine, s.engineVolume);
    platform::Audio::SetGroupVolume(platform::SoundGroup::Machine, s.machineVolume);
    platform::Audio::SetGroupVolume(platform::SoundGroup::Interface, s.interfaceVolume);
    platform::setGraphicsOptions(s.graphics());
}

} // namespace

// A value without a row in kPresets changes only the preset name and keeps the three graphics
// values.
void GameSettings::UsePreset(GraphicsPreset value) {
    preset = value;
    int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(std::size(kPresets))) return;
    shadows = kPresets[index].shadows;
    renderScale = kPresets[index].renderScale;
    viewDistance = kPresets[index].viewDistance;
}

GraphicsPreset GameSettings::MatchingPreset() const {
    for (int i = 0; i < static_cast<int>(std::size(kPresets)); ++i)
        if (kPresets[i].shadows == shadows && kPresets[i].renderScale == renderScale &&
            kPresets[i].viewDistance == viewDistance)
            return static_cast<GraphicsPreset>(i);
    return GraphicsPreset::Custom;
}

platform::GraphicsOptions GameSettings::graphics() const {
    platform::GraphicsOptions options;
    options.shadows = shadows;
    options.renderScale = renderScale;
    options.viewDistance = viewDistance;
    return options;
}

GameSettings GameSettings::Load() {
    GameSettings settings;
    const GameSettings defaults;
    std::string bad;
    for (const Entry& entry : Entries()) {
        // A missing key is normal and keeps the default, without a warning.
        if (!PlayerPrefs::HasKey(entry.key)) continue;
        std::string why;
        // A failed read leaves its field untouched, so the settings still hold the default and one
        // bad value does not affect the others.
        if (entry.read(settings, &why)) continue;
        bad += std::string(bad.empty() ? "" : ", ") + entry.key + " (" + why + ")";
        entry.write(defaults); // the default in its place, so the warning is not repeated
    }
    // A preset that does not match its values was edited by hand: the values win.
    settings.preset = settings.MatchingPreset();
    if (!bad.empty())
        platform::Log::Warning("Settings: replaced bad values by their defaults: " + bad);
    return settings;
}

void GameSettings::Save() const {
    for (const Entry& entry : Entries())
        entry.write(*this);
}

// The reference points into shared state and its contents change with the next Change or
// ApplySaved; take a copy to edit.
const GameSettings& GameSettings::Current() {
    State& state = Shared();
    if (!state.current) state.current = Load();
    // The pause page switches the aids by itself; a later change here must not undo it.
    state.current->precisionAids = ToolAids::Enabled();
    return *state.current;
}

void GameSettings::Change(const GameSettings& settings) {
    // Works on a copy, so the caller's preset name is left alone while the stored one is made to
    // fit the values.
    GameSettings kept = settings;
    kept.preset = settings.MatchingPreset();
    kept.Save();
    Shared().current = kept;
    ApplyToEngine(kept);
    // Comes last, so that listeners calling Current already see the new values and the engine has
    // them too.
    Shared().changed.Invoke();
}

// Reads the preferences again even when settings are already in memory, and replaces them.
void GameSettings::ApplySaved() {
    Shared().current = Load();
    ApplyToEngine(*Shared().current);
    Shared().changed.Invoke();
}

platform::Event<>& GameSettings::changed() { return Shared().changed; }

// Drops only the copy in memory; the preferences and the event's listeners stay, and the next
// Current loads again.
void GameSettings::ResetForTests() { Shared().current.reset(); }

} // namespace Construction

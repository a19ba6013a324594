#include "platform/io/PlayerPrefs.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

constexpr const char* PREFS_FILE_NAME = "prefs.json";

struct PrefsState {
    // Recursive so that a log listener that reads a preference while a warning is being
    // written does not dead-lock.
    std::recursive_mutex mutex;
    bool isLoaded = false;
    nlohmann::json values = nlohmann::json::object();
    std::string filePath;
    // Set when the file on disk could be neither read nor kept aside: writing over it would
    // destroy the player's only copy, so changes then stay in memory for this run.
    bool isSavingBlocked = false;
    bool lastSaveFailed = false; ///< warn once per run of failures, not at every change
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void EnsureLoaded(PrefsState& state) {
    if (state.isLoaded) return;
    state.isLoaded = true;
    state.values = nlohmann::json::object();
    state.filePath = Paths::DataFile(PREFS_FILE_NAME);
    if (!FileSystem::Exists(state.filePath)) return;

    std::optional<std::string> text = FileSystem::ReadText(state.filePath);
    if (!text) {
        state.isSavingBlocked = true;
        Log::Warning("Cannot read the preferences file " + state.filePath +
                     "; using defaults, and changes will not be saved in this run");
        return;
    }
    nlohmann::json parsed = ParseJson(*text);
    if (!parsed.is_discarded() && parsed.is_object()) {
        state.values = std::move(parsed);
        return;
    }
    const std::string corruptCopy = FileSystem::KeptAsidePath(state.filePath);
    std::string error;
    if (FileSystem::WriteAtomic(corruptCopy, *text, false, &error)) {
        Log::Warning("The preferences file " + state.filePath + " is corrupt; kept it as " +
                     corruptCopy + " and starting with no preferences");
    } else {
        state.isSavingBlocked = true;
        Log::Warning("The preferences file " + state.filePath +
                     " is corrupt and could not be kept aside (" + error +
                     "); using defaults, and changes will not be saved in this run");
    }
}

bool SaveLoaded(PrefsState& state) {
    if (state.isSavingBlocked || state.filePath.empty()) return false;
    // Strings are stored as given; bytes that are not UTF-8 cannot go into JSON and are
    // written as replacement characters instead of failing the whole save.
    std::string text =
        state.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!FileSystem::WriteAtomic(state.filePath, text, false, &error)) {
        if (!state.lastSaveFailed) Log::Warning("Cannot save the preferences: " + error);
        state.lastSaveFailed = true;
        return false;
    }
    state.lastSaveFailed = false;
    return true;
}

void SetValue(const std::string& key, nlohmann::json value) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    // Settings such as a volume slider are set on every frame while dragged; an unchanged
    // value need not reach the disk again, unless the last save failed. Numbers of different
    // types compare equal in JSON, so the type is compared too.
    auto existing = state.values.find(key);
    if (!state.lastSaveFailed && existing != state.values.end() &&
        existing->type() == value.type() && *existing == value)
        return;
    state.values[key] = std::move(value);
    SaveLoaded(state);
}

// Runs reader on the stored value, or gives fallback when there is none.
template <typename Result, typename Reader>
Result ReadValue(const std::string& key, Result fallback, Reader reader) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    auto found = state.values.find(key);
    if (found == state.values.end()) return fallback;
    return reader(*found, std::move(fallback));
}

} // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { SetValue(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return ReadValue(key, defaultValue, [](const nlohmann::json& value, int fallback) {
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            return number <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(number)
                                                                 : fallback;
        }
        if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            return number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : fallback;
        }
        return fallback;
    });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preference \"" + key + "\" not set: " + std::to_string(value) +
                     " is not a finite number");
        return;
    }
    SetValue(key, static_cast<double>(value));
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return ReadValue(key, defaultValue, [](const nlohmann::json& value, float fallback) {
        if (!value.is_number()) return fallback;
        // A number edited into the file by hand may be out of the range of a float.
        double number = value.get<double>();
        if (std::fabs(number) > std::numeric_limits<float>::max()) return fallback;
        return static_cast<float>(number);
    });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetValue(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return ReadValue(key, defaultValue, [](const nlohmann::json& value, std::string fallback) {
        return value.is_string() ? value.get<std::string>() : fallback;
    });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    return state.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    if (state.values.erase(key) > 0) SaveLoaded(state);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    if (state.values.empty()) return;
    state.values = nlohmann::json::object();
    SaveLoaded(state);
}

bool PlayerPrefs::Save() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    return SaveLoaded(state);
}

void PlayerPrefs::ReloadForTests() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    state.isLoaded = false;
    state.values = nlohmann::json::object();
    state.filePath.clear();
    state.isSavingBlocked = false;
    state.lastSaveFailed = false;
}

} // namespace platform

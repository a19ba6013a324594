#pragma once

#include <string>

namespace platform {

/// The player's preferences: typed values under string keys, kept in "prefs.json" in the data
/// folder. The file is read on first use and every change is written to it at once, so a
/// crash loses nothing.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    /// The integer stored under key; defaultValue when there is none or the value is not an
    /// integer that fits.
    static int GetInt(const std::string& key, int defaultValue = 0);

    /// Stores a finite value; infinities and NaN cannot be written to the file and are refused
    /// with a warning.
    static void SetFloat(const std::string& key, float value);
    /// The number stored under key (integers are read as numbers too); defaultValue when
    /// there is none or the value is not a number.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);

    static void SetString(const std::string& key, const std::string& value);
    /// The string stored under key; defaultValue when there is none or the value is not a
    /// string.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    /// True when any value is stored under key.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the preferences to their file; true on success. Changes are already saved as
    /// they are made, so this is only needed to retry after a failure.
    static bool Save();

    /// Forgets what is in memory, so that the next access reads the file again.
    static void ReloadForTests();
};

} // namespace platform

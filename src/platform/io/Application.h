#pragma once

#include <string>

namespace platform {

/// Facts about the running game that code anywhere may ask for.
class Application {
public:
    /// True in a debug build of the game (set by the executable; false by default).
    static bool isDebugBuild();
    static void SetDebugBuild(bool isDebug);

    /// The game's reverse-domain identifier.
    static std::string identifier();

    /// The game's version, as set by the executable ("0.0.0" until then).
    static std::string version();
    static void SetVersion(const std::string& version);

    /// The folder for the player's data (Paths::DataFolder).
    static std::string persistentDataPath();

    /// The English name of the system's language ("Russian"), or the one given to
    /// SetSystemLanguage.
    static std::string systemLanguage();
    /// Overrides the system language; an empty name returns to the system's.
    static void SetSystemLanguage(const std::string& languageName);

    /// Asks the game to quit: every behaviour gets OnApplicationQuit and the frame loop ends
    /// after the current frame.
    static void Quit();

    /// Restores every setting to its default.
    static void ResetForTests();
};

} // namespace platform

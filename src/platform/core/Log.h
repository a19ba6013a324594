#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Debug lines are for developers: they go to the log file, the listeners and the capture,
/// never to the console.
enum class LogLevel { Info, Warning, Error, Debug };

/// One line written to the log.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The game's log: information, warnings and errors go to the console, to an optional log
/// file and to a capture that tests read.
class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Sends every following line to this file as well (appending); an empty path closes it.
    /// Returns false when the file cannot be opened.
    static bool SetFile(const std::string& path);
    /// Turns the console output on or off (tests keep it off to stay quiet).
    static void SetConsole(bool enabled);

    /// Starts keeping every line in memory, until StopCapture.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogEntry>& Captured();
    static void ClearCaptured();
    /// True when a captured line of that level has exactly this text.
    static bool HasCaptured(LogLevel level, std::string_view text);
    /// Number of captured lines of that level (all levels when level is empty).
    static int CountCaptured(LogLevel level);

    /// Called for every line after it was written (the debug overlay keeps a tail with it).
    /// Returns an id for RemoveListener.
    static int AddListener(std::function<void(const LogEntry&)> listener);
    static void RemoveListener(int id);

    static const char* LevelName(LogLevel level);
};

} // namespace platform

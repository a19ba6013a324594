/*
 * Sends each log line to the console, an optional file, the registered listeners and an in-memory
 * capture, in that order. The level methods all funnel into Write, which reads its settings from
 * one shared LogState; the remaining methods change or query that state.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace platform {

namespace {

struct LogState {
    bool console = true;
    bool capturing = false;
    std::ofstream file;
    std::vector<LogEntry> captured;
    std::vector<std::pair<int, std::function<void(const LogEntry&)>>> listeners;
    // Only ever counts up, so the id of a removed listener is not handed out again.
    int nextListenerId = 1;
};

// Built on first use, so code that logs while other statics are being initialized finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Debug:
        return "debug";
    }
    return "info";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.console && level != LogLevel::Debug) {
        // Information goes to standard output, problems to standard error, so that a
        // terminal shows both and a script can tell them apart.
        std::ostream& out = level == LogLevel::Info ? std::cout : std::cerr;
        out << '[' << LevelName(level) << "] " << text << '\n';
        // Problems are pushed out at once, while information lines may wait in the stream's
        // buffer.
        if (level != LogLevel::Info) out.flush();
    }
    if (state.file.is_open()) {
        state.file << '[' << LevelName(level) << "] " << text << '\n';
        // Flushing after each line hands it to the system, so a later crash does not lose it.
        state.file.flush();
    }
    LogEntry entry{level, std::string(text)};
    if (!state.listeners.empty()) {
        // A listener may add or remove listeners; call a copy.
        auto listeners = state.listeners;
        // Because of the copy, a listener removed during this loop still gets the current entry,
        // and one added during it first hears the next line.
        for (auto& [id, listener] : listeners)
            listener(entry);
    }
    // The capture comes last, so the entry can be moved. A line that a listener logs itself is
    // therefore captured ahead of the line that triggered it.
    if (state.capturing) state.captured.push_back(std::move(entry));
}

// The old file is closed first, so a failed open leaves file output off rather than going on with
// the previous file.
bool Log::SetFile(const std::string& path) {
    LogState& state = State();
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::out | std::ios::app);
    return state.file.is_open();
}

void Log::SetConsole(bool enabled) { State().console = enabled; }

// Drops the lines of an earlier capture; StopCapture keeps them, so they can be read after it.
void Log::StartCapture() {
    State().capturing = true;
    State().captured.clear();
}

void Log::StopCapture() { State().capturing = false; }

// Refers to the live list, so starting a capture, clearing it or logging while capturing changes
// what the caller sees and can invalidate iterators.
const std::vector<LogEntry>& Log::Captured() { return State().captured; }

void Log::ClearCaptured() { State().captured.clear(); }

bool Log::HasCaptured(LogLevel level, std::string_view text) {
    const auto& lines = State().captured;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int Log::CountCaptured(LogLevel level) {
    const auto& lines = State().captured;
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
    LogState& state = State();
    int id = state.nextListenerId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

// An id that is not registered removes nothing.
void Log::RemoveListener(int id) {
    auto& listeners = State().listeners;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [id](const auto& entry) { return entry.first == id; }),
                    listeners.end());
}

} // namespace platform

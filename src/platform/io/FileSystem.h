#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Small file helpers; WriteAtomic is how every file that holds the player's progress is
/// written, so that a crash or a full disk never leaves a half-written file behind.
struct FileSystem {
    /// True when something (file, folder, ...) exists at this path.
    static bool Exists(const std::string& path);

    /// The whole content of a regular file, byte for byte; empty when the file cannot be read
    /// or is not a regular file, with the reason in error when given. Anything else at the
    /// path (a folder, a FIFO, a device) is refused without waiting on it, and logged.
    static std::optional<std::string> ReadText(const std::string& path,
                                               std::string* error = nullptr);

    /// Creates the folder and any missing parents. True when the folder exists afterwards.
    static bool EnsureDirectory(const std::string& path);

    /// A free name to keep a damaged file under, beside it: path + ".corrupt-" + the UTC time
    /// (YYYYMMDD-HHMMSS), with "-2", "-3", ... added when that name is taken, so that copies
    /// kept aside never replace one another.
    static std::string KeptAsidePath(const std::string& path);

    /// Replaces the file at path with contents so that readers see either the old or the new
    /// file, never a mix: writes path + ".tmp" in the same folder, syncs it to disk and renames
    /// it over path. With keepBackup, the previous file is kept as path + ".bak". The folder
    /// must exist. On failure returns false, leaves the existing file as it was, removes the
    /// temporary file and, when error is given, stores a readable reason there. SIGINT,
    /// SIGTERM and SIGALRM wait on the calling thread until the write is over, so that a stop
    /// never cuts a save short.
    static bool WriteAtomic(const std::string& path, std::string_view contents,
                            bool keepBackup = false, std::string* error = nullptr);

    /// The steps of WriteAtomic that can fail on a real system.
    enum class WriteStep { Open, Write, Flush, Link, Rename, FolderSync };
    /// Test hook: called before every step of WriteAtomic with the step and the path it acts
    /// on (the file created, written or synced, the backup's hard link, the rename's destination,
    /// the folder).
    /// Returning true makes that step fail as the system would (errno EIO). An unset hook
    /// (the default) costs nothing. Only tests set it.
    using FailureHook = std::function<bool(WriteStep step, const std::string& path)>;
    static void SetFailureHookForTests(FailureHook hook);
};

} // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Where the game keeps the player's data and finds its content.
struct Paths {
    /// The folder for the player's data, created on first use: the folder given to
    /// SetDataFolder (the --data-dir flag), else $GROUNDWORK_DATA_DIR, else
    /// $XDG_DATA_HOME/groundwork (when absolute), else $HOME/.local/share/groundwork, else
    /// ./groundwork-data (said once in the log, with the full path and how to choose
    /// another folder).
    static std::string DataFolder();
    /// Overrides the data folder; an empty string removes the override.
    static void SetDataFolder(const std::string& folder);

    /// The data folder joined with a plain file name. Names that could reach outside the
    /// folder (a separator, ".", "..") or are empty are refused: the result is empty and an
    /// error is logged.
    static std::string DataFile(std::string_view fileName);

    /// A new file for a screenshot: "screenshots/groundwork-YYYY-MM-DD_HH-MM-SS.png" in the
    /// data folder, by local time, with "-2", "-3" ... when that name is taken. The folder is
    /// made; empty (with an error logged) when it cannot be.
    static std::string NewScreenshotFile();

    /// The content folder: the folder given to SetContentRoot (the --content flag), else
    /// "content" beside the executable, else "../share/groundwork/content" from the
    /// executable's folder (an installed game), else ./content.
    static std::string ContentRoot();
    /// Overrides the content folder; an empty string removes the override.
    static void SetContentRoot(const std::string& folder);

    /// Forgets both overrides and the warnings already given.
    static void ResetForTests();
};

} // namespace platform

#include "platform/io/Paths.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>

namespace platform {

namespace {

struct PathsState {
    std::mutex mutex;
    std::string dataFolderOverride;
    std::string contentRootOverride;
    std::set<std::string> foldersWarnedAbout; ///< data folders that could not be created
    bool workingFolderFallbackTold = false;
};

PathsState& State() {
    static PathsState state;
    return state;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

constexpr const char* WORKING_FOLDER_FALLBACK = "./groundwork-data";

std::string DefaultDataFolder() {
    std::string fromEnvironment = Environment("GROUNDWORK_DATA_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    // A relative XDG_DATA_HOME is invalid and would make the folder depend on where the game
    // was started from, so it is ignored like an unset one.
    std::string xdgDataHome = Environment("XDG_DATA_HOME");
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return (std::filesystem::path(xdgDataHome) / "groundwork").string();
    std::string home = Environment("HOME");
    if (!home.empty()) return (std::filesystem::path(home) / ".local/share/groundwork").string();
    return WORKING_FOLDER_FALLBACK;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path();
}

// Control characters in a refused name would garble the log line that reports it.
std::string Printable(std::string_view text) {
    std::string printable(text);
    for (char& character : printable)
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f) character = '?';
    return printable;
}

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

} // namespace

std::string Paths::DataFolder() {
    PathsState& state = State();
    std::string folder;
    bool tellFallback = false;
    {
        std::lock_guard lock(state.mutex);
        folder = state.dataFolderOverride.empty() ? DefaultDataFolder() : state.dataFolderOverride;
        if (folder == WORKING_FOLDER_FALLBACK && !state.workingFolderFallbackTold)
            tellFallback = state.workingFolderFallbackTold = true;
    }
    // Without a home folder the progress lands wherever the game was started from, which a
    // player would not look for (and a later start from elsewhere would not find).
    if (tellFallback) {
        std::error_code ignored;
        std::filesystem::path where = std::filesystem::absolute(folder, ignored);
        Log::Warning("No home folder is set (HOME, XDG_DATA_HOME and GROUNDWORK_DATA_DIR are "
                     "all unset): the player's data is kept in " +
                     where.lexically_normal().string() +
                     " under the working folder; start the game with --data-dir to choose "
                     "the folder");
    }
    if (!FileSystem::EnsureDirectory(folder)) {
        bool firstTime;
        {
            std::lock_guard lock(state.mutex);
            firstTime = state.foldersWarnedAbout.insert(folder).second;
        }
        // The game still runs without its data folder; saving will report its own errors.
        if (firstTime) Log::Warning("Cannot create the data folder " + folder);
    }
    return folder;
}

void Paths::SetDataFolder(const std::string& folder) {
    std::lock_guard lock(State().mutex);
    State().dataFolderOverride = folder;
}

std::string Paths::DataFile(std::string_view fileName) {
    // The name often comes from data (a preference key, a save slot), so it must never be
    // able to name a file outside the data folder. A NUL would cut the name short in the
    // system call and reach a different file than the one checked.
    const char* refusal = nullptr;
    if (fileName.empty())
        refusal = "it is empty";
    else if (fileName == "." || fileName == "..")
        refusal = "it names a folder";
    else if (fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        refusal = "it contains a path separator or a NUL character";
    if (refusal) {
        Log::Error("Refused data file name \"" + Printable(fileName) + "\": " + refusal);
        return {};
    }
    return (std::filesystem::path(DataFolder()) / std::filesystem::path(fileName)).string();
}

std::string Paths::NewScreenshotFile() {
    // Beside the profile but in a folder of their own: pictures pile up, and the data folder
    // should stay a place a player can read.
    const std::filesystem::path folder = std::filesystem::path(DataFolder()) / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Cannot make the screenshot folder " + folder.string() + ": " + error.message());
        return {};
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d_%H-%M-%S", &local);
    // Several presses in one second get numbered names instead of overwriting each other.
    for (int number = 1;; ++number) {
        std::string name = std::string("groundwork-") + stamp +
                           (number > 1 ? "-" + std::to_string(number) : "") + ".png";
        std::filesystem::path file = folder / name;
        if (!std::filesystem::exists(file, error)) return file.string();
    }
}

std::string Paths::ContentRoot() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().contentRootOverride.empty()) return State().contentRootOverride;
    }
    std::filesystem::path executableFolder = ExecutableFolder();
    if (!executableFolder.empty()) {
        std::filesystem::path beside = executableFolder / "content";
        if (IsDirectory(beside)) return beside.string();
        std::filesystem::path installed =
            (executableFolder / "../share/groundwork/content").lexically_normal();
        if (IsDirectory(installed)) return installed.string();
    }
    return "./content";
}

void Paths::SetContentRoot(const std::string& folder) {
    std::lock_guard lock(State().mutex);
    State().contentRootOverride = folder;
}

void Paths::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().dataFolderOverride.clear();
    State().contentRootOverride.clear();
    State().foldersWarnedAbout.clear();
    State().workingFolderFallbackTold = false;
}

} // namespace platform

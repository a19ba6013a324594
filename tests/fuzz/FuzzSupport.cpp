/*
 * Gives each fuzz input a clean set of files on disk while the shipped content stays untouched.
 * One scratch folder per process holds the player's data and a mirror of the content, built from
 * real folders and symbolic links. A target usually calls Prepare, FreshDataFolder, ResetContent
 * and ReplaceContentFile, then writes its input to the path returned.
 */
#include "FuzzSupport.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path folder;
    Scratch() {
        // Memory-backed where there is one: every profile save syncs its file to disk.
        std::error_code error;
        const fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "groundwork-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real folder name.
        if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch folder in " + pattern);
        folder = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Scratch& TheScratch() {
    // Created on first use and removed at normal exit; an abort in Fail skips the removal.
    static Scratch scratch;
    return scratch;
}

// Makes `folder` a real folder whose entries link to those of `shipped`, except `keep`.
void MirrorFolder(const fs::path& shipped, const fs::path& folder, const std::string& keep) {
    // A link made for an earlier file would lead into the shipped folder itself.
    if (fs::is_symlink(folder)) fs::remove(folder);
    fs::create_directories(folder);
    // Writing through a leftover link would change the shipped file itself.
    if (fs::is_symlink(folder / keep)) fs::remove(folder / keep);
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        fs::path link = folder / name;
        // symlink_status looks at the link, not its target, so entries made by an earlier call are
        // kept.
        if (name == keep || fs::exists(fs::symlink_status(link))) continue;
        fs::create_symlink(entry.path(), link);
    }
}

} // namespace

void Prepare() {
    static bool prepared = [] {
        platform::Log::SetConsole(false);
        TheScratch();
        return true;
    }();
    (void)prepared;
}

const fs::path& ScratchFolder() {
    Prepare();
    return TheScratch().folder;
}

void FreshDataFolder() {
    const fs::path data = ScratchFolder() / "data";
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::create_directories(data);
    platform::Paths::SetDataFolder(data.string());
    // Must follow SetDataFolder, or the preferences would be read from the previous folder.
    platform::PlayerPrefs::ReloadForTests();
}

fs::path ShippedContent() { return GROUNDWORK_CONTENT_DIR; }

fs::path ReplaceContentFile(const std::string& relativePath) {
    const fs::path relative(relativePath);
    const fs::path root = ScratchFolder() / "content";
    fs::path shipped = ShippedContent(), folder = root;
    // Every folder on the way to the file is real; everything beside it is the shipped entry.
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        // For "config/cars.json" the first pass links everything except config, the second
        // everything in config except cars.json, which WriteFile then creates.
        MirrorFolder(shipped, folder, part->string());
        shipped /= *part;
        folder /= *part;
    }
    platform::Resources::SetContentRoot(root.string());
    // Assets cached from the previous input would otherwise hide the new file.
    platform::Resources::ClearCache();
    return root / relative;
}

void ResetContent() {
    std::error_code ignored;
    // remove_all deletes the links without following them.
    fs::remove_all(ScratchFolder() / "content", ignored);
}

void WriteFile(const fs::path& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file) Fail("cannot write " + path.string());
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz target: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzzing

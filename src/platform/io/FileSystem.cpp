#include "platform/io/FileSystem.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

FileSystem::FailureHook& TheFailureHook() {
    static FileSystem::FailureHook hook;
    return hook;
}

// True when the test hook wants this step to fail; errno is set as a failing call would.
bool InjectedFailure(FileSystem::WriteStep step, const std::string& path) {
    const FileSystem::FailureHook& hook = TheFailureHook();
    if (!hook || !hook(step, path)) return false;
    errno = EIO;
    return true;
}

std::string ErrorText(int errorNumber) { return std::generic_category().message(errorNumber); }

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

bool WriteAll(int fd, std::string_view contents, const std::string& path) {
    if (InjectedFailure(FileSystem::WriteStep::Write, path)) return false;
    const char* data = contents.data();
    size_t remaining = contents.size();
    while (remaining > 0) {
        ssize_t written = ::write(fd, data, remaining);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        remaining -= static_cast<size_t>(written);
    }
    return true;
}

// Creates a fresh file at path holding contents and makes sure it reached the disk before
// anyone renames it into place; otherwise a crash right after the rename could leave an
// empty file under the real name. On failure nothing is left at path.
bool WriteNewFile(const std::string& path, std::string_view contents,
                  std::optional<mode_t> permissions, std::string* error) {
    // A leftover from an interrupted write (or a link someone planted there) must not be
    // written through, so remove it and insist on creating the file ourselves.
    ::unlink(path.c_str());
    int fd = InjectedFailure(FileSystem::WriteStep::Open, path)
                 ? -1
                 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(error, "cannot create " + path + ": " + ErrorText(errno));

    auto abandon = [&](const char* what) {
        int errorNumber = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Fail(error,
                    std::string("cannot ") + what + " " + path + ": " + ErrorText(errorNumber));
    };
    // Replacing a file keeps its permissions (a player may have made it private).
    if (permissions) ::fchmod(fd, *permissions);
    if (!WriteAll(fd, contents, path)) return abandon("write");
    if (InjectedFailure(FileSystem::WriteStep::Flush, path) || ::fsync(fd) != 0)
        return abandon("sync");
    if (::close(fd) != 0) {
        int errorNumber = errno;
        ::unlink(path.c_str());
        return Fail(error, "cannot close " + path + ": " + ErrorText(errorNumber));
    }
    return true;
}

// Makes the renames inside the folder durable. Some file systems cannot sync a folder; the
// file itself is already complete on disk then, so that is not treated as a failure.
void SyncFolder(const std::string& folder) {
    if (InjectedFailure(FileSystem::WriteStep::FolderSync, folder)) return;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Holds back the stop signals (and the alarm that ends a stop's grace time) while a file is
// being replaced: a handler that ends the process at once would cut the write short, and the
// progress it was saving would be lost. A signal that comes meanwhile is delivered as soon as
// the file is in place.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int signal : {SIGINT, SIGTERM, SIGALRM})
            sigaddset(&stops, signal);
        ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
    }
    ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

void FileSystem::SetFailureHookForTests(FailureHook hook) { TheFailureHook() = std::move(hook); }

bool FileSystem::Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::optional<std::string> FileSystem::ReadText(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO or a device left in place of a file returns at
    // once instead of waiting for a writer; the type is checked before anything is read.
    // Regular files ignore the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Log::Error("Not reading " + path + ": it is not a regular file");
        return fail("not a regular file");
    }
    std::string contents;
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            std::string reason = std::strerror(errno);
            ::close(fd);
            return fail(reason);
        }
        contents.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return contents;
}

std::string FileSystem::KeptAsidePath(const std::string& path) {
    char stamp[32] = {};
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    std::string target = base;
    // Two bad files within one second must not replace each other. A dangling link counts as
    // taken too, so lstat rather than Exists.
    struct stat info {};
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

bool FileSystem::EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return std::filesystem::is_directory(path, ignored);
}

bool FileSystem::WriteAtomic(const std::string& path, std::string_view contents, bool keepBackup,
                             std::string* error) {
    if (path.empty()) return Fail(error, "cannot write a file without a name");
    const StopSignalsHeld held;

    struct stat existing {};
    bool hasExisting = ::stat(path.c_str(), &existing) == 0;
    if (hasExisting && S_ISDIR(existing.st_mode)) return Fail(error, path + ": is a directory");
    if (hasExisting && !S_ISREG(existing.st_mode))
        return Fail(error, path + ": is not a regular file");
    std::optional<mode_t> permissions;
    if (hasExisting) permissions = existing.st_mode & 07777;

    const std::string temporary = path + ".tmp";
    if (!WriteNewFile(temporary, contents, permissions, error)) return false;

    if (keepBackup && hasExisting) {
        // The old file becomes the backup without ever being missing: it is linked (or
        // copied) to a temporary name, that name replaces the old backup in one rename, and
        // only then does the new file replace it. A crash at any point leaves either the
        // file or its backup complete.
        const std::string backup = path + ".bak";
        const std::string backupTemporary = backup + ".tmp";
        ::unlink(backupTemporary.c_str());
        if (InjectedFailure(WriteStep::Link, backupTemporary) ||
            ::link(path.c_str(), backupTemporary.c_str()) != 0) {
            // Some file systems have no hard links; a copy does the same job more slowly.
            std::optional<std::string> old = ReadText(path);
            if (!old) {
                int errorNumber = errno;
                ::unlink(temporary.c_str());
                return Fail(error,
                            "cannot read " + path + " to back it up: " + ErrorText(errorNumber));
            }
            if (!WriteNewFile(backupTemporary, *old, permissions, error)) {
                ::unlink(temporary.c_str());
                return false;
            }
        }
        if (InjectedFailure(WriteStep::Rename, backup) ||
            ::rename(backupTemporary.c_str(), backup.c_str()) != 0) {
            int errorNumber = errno;
            ::unlink(backupTemporary.c_str());
            ::unlink(temporary.c_str());
            return Fail(error, "cannot replace " + backup + ": " + ErrorText(errorNumber));
        }
    }

    if (InjectedFailure(WriteStep::Rename, path) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        int errorNumber = errno;
        ::unlink(temporary.c_str());
        return Fail(error, "cannot replace " + path + ": " + ErrorText(errorNumber));
    }
    SyncFolder(FolderOf(path));
    return true;
}

} // namespace platform

#include "platform/io/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

std::string ReadHolder(int descriptor) {
    char buffer[32] = {};
    ssize_t length = ::pread(descriptor, buffer, sizeof(buffer) - 1, 0);
    if (length <= 0) return {};
    std::string text(buffer, static_cast<size_t>(length));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
    return "process " + text;
}

} // namespace

DataFolderLock::~DataFolderLock() {
    if (descriptor_ < 0) return;
    // The file stays: removing it would let a third copy lock a new file while a second
    // one still waits on the old one.
    [[maybe_unused]] int emptied = ::ftruncate(descriptor_, 0);
    ::close(descriptor_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder,
                                               std::unique_ptr<DataFolderLock>* lock,
                                               std::string* holder, std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        int reason = errno;
        if (reason == EWOULDBLOCK) {
            if (holder) *holder = ReadHolder(descriptor);
            ::close(descriptor);
            return Result::HeldElsewhere;
        }
        ::close(descriptor);
        if (error) *error = "cannot lock " + path + ": " + std::strerror(reason);
        return Result::Failed;
    }
    // Without the process id the lock holds all the same; only the next copy's message is
    // poorer, so a failed write is not an error.
    std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] int emptied = ::ftruncate(descriptor, 0);
    [[maybe_unused]] ssize_t written = ::pwrite(descriptor, pid.data(), pid.size(), 0);
    lock->reset(new DataFolderLock(descriptor));
    return Result::Locked;
}

} // namespace platform

// Preloaded into the game by the crash and signal tests (LD_PRELOAD): counts the calls that
// change files in one folder (creating or opening for writing, writing, syncing, closing,
// linking, renaming and removing; a folder opened to be synced counts too) and, as the
// environment asks, records them, ends the process before one of them, or holds one back.
//   GW_STEP_DIR=FOLDER      the folder whose files count (required; *.log files do not)
//   GW_STEP_TRACE=FILE      appends "N CALL PATH" before and "N done" after each counted call
//   GW_STEP_RECORD=FOLDER   copies each file renamed onto playerProfile.json there, as
//                           state-1.json, state-2.json, ... in the order of the renames
//   GW_STEP_KILL=N          SIGKILL before counted call N (1 is the first)
//   GW_STEP_HOLD_SAVE=N:MS  before the rename that puts the Nth profile in place, appends a
//                           line to GW_STEP_MARK and waits MS ms (a slow disk mid-save)
//   GW_STEP_HOLD_READ=END:MS  the first read of a file whose path ends in END (any folder)
//                           appends a line to GW_STEP_MARK and waits MS ms (a blocked read)
// Calls the process makes for itself (the trace's own writes) are not counted.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MAX_FD = 4096;
std::atomic<bool> tracked[MAX_FD];
std::atomic<int> counter{0};
std::atomic<int> recorded{0};
std::atomic<int> profileRenames{0}; // renames onto the profile begun
std::recursive_mutex lock;
thread_local int depth = 0;

template <class F> F Next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool Counts(const char* path) {
    const char* folder = Env("GW_STEP_DIR");
    if (!folder || !path) return false;
    size_t length = std::strlen(folder);
    while (length > 1 && folder[length - 1] == '/')
        --length;
    if (std::strncmp(path, folder, length) != 0) return false;
    if (path[length] != '\0' && path[length] != '/') return false;
    size_t pathLength = std::strlen(path);
    return !(pathLength > 4 && std::strcmp(path + pathLength - 4, ".log") == 0);
}

void RawAppend(const char* file, const std::string& line) {
    static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
    static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
    static auto realClose = Next<int (*)(int)>("close");
    int fd = realOpen(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = realWrite(fd, line.data(), line.size());
    (void)ignored;
    realClose(fd);
}

void CopyFile(const char* from, const std::string& to) {
    static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
    static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
    static auto realClose = Next<int (*)(int)>("close");
    int in = realOpen(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    int out = realOpen(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    char buffer[65536];
    static auto realRead = Next<ssize_t (*)(int, void*, size_t)>("read");
    for (ssize_t n; out >= 0 && (n = realRead(in, buffer, sizeof buffer)) > 0;) {
        ssize_t ignored = realWrite(out, buffer, static_cast<size_t>(n));
        (void)ignored;
    }
    realClose(in);
    if (out >= 0) realClose(out);
}

// Waits the milliseconds after the colon in setting, the whole time even when a signal
// interrupts the wait: a slow disk does not return early either. The mark tells the test
// that the wait has begun.
void Hold(const char* setting) {
    const char* colon = std::strchr(setting, ':');
    long ms = colon ? std::atol(colon + 1) : 1000;
    if (const char* mark = Env("GW_STEP_MARK")) RawAppend(mark, "holding\n");
    timespec left{ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::atomic<bool> readTracked[MAX_FD];
std::atomic<bool> readHeld{false};

bool EndsWith(const char* path, const char* ending, size_t endingLength) {
    size_t length = std::strlen(path);
    return length >= endingLength &&
           std::strncmp(path + length - endingLength, ending, endingLength) == 0;
}

// Called before each counted call; returns its number.
int Before(const char* call, const char* path) {
    int number = ++counter;
    if (const char* trace = Env("GW_STEP_TRACE"))
        RawAppend(trace, std::to_string(number) + " " + call + " " + (path ? path : "") + "\n");
    if (const char* kill = Env("GW_STEP_KILL"))
        if (std::atoi(kill) == number) ::raise(SIGKILL);
    return number;
}

void After(int number) {
    if (const char* trace = Env("GW_STEP_TRACE"))
        RawAppend(trace, std::to_string(number) + " done\n");
}

struct Guard {
    bool outer;
    Guard() : outer(depth++ == 0) {}
    ~Guard() { --depth; }
};

bool Tracked(int fd) { return fd >= 0 && fd < MAX_FD && tracked[fd].load(); }

// Marks a descriptor whose reads GW_STEP_HOLD_READ holds.
void WatchRead(int fd, const char* path) {
    const char* hold = Env("GW_STEP_HOLD_READ");
    if (!hold || fd < 0 || fd >= MAX_FD || !path) return;
    const char* colon = std::strchr(hold, ':');
    size_t length = colon ? static_cast<size_t>(colon - hold) : std::strlen(hold);
    readTracked[fd] = EndsWith(path, hold, length);
}

int OpenCommon(const char* name, const char* path, int flags, mode_t mode) {
    auto real = Next<int (*)(const char*, int, ...)>(name);
    Guard guard;
    bool counts = guard.outer && Counts(path) &&
                  ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0 || (flags & O_DIRECTORY) != 0);
    if (!counts) {
        int fd = real(path, flags, mode);
        if (guard.outer) WatchRead(fd, path);
        return fd;
    }
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("open", path);
    int fd = real(path, flags, mode);
    int saved = errno;
    if (fd >= 0 && fd < MAX_FD) tracked[fd] = true;
    After(number);
    errno = saved;
    return fd;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return OpenCommon("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return OpenCommon("open64", path, flags, mode);
}

// Streams open their files through these; only a held read needs them.
FILE* fopen(const char* path, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    FILE* file = real(path, mode);
    if (file) WatchRead(::fileno(file), path);
    return file;
}

FILE* fopen64(const char* path, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
    FILE* file = real(path, mode);
    if (file) WatchRead(::fileno(file), path);
    return file;
}

ssize_t read(int fd, void* data, size_t size) {
    static auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
    if (fd >= 0 && fd < MAX_FD && readTracked[fd].load()) {
        readTracked[fd] = false;
        if (!readHeld.exchange(true)) Hold(Env("GW_STEP_HOLD_READ"));
    }
    return real(fd, data, size);
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    Guard guard;
    if (!guard.outer || !Tracked(fd)) return real(fd, data, size);
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("write", nullptr);
    ssize_t result = real(fd, data, size);
    int saved = errno;
    After(number);
    errno = saved;
    return result;
}

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    Guard guard;
    if (!guard.outer || !Tracked(fd)) return real(fd);
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("fsync", nullptr);
    int result = real(fd);
    int saved = errno;
    After(number);
    errno = saved;
    return result;
}

int close(int fd) {
    static auto real = Next<int (*)(int)>("close");
    if (fd >= 0 && fd < MAX_FD) readTracked[fd] = false;
    Guard guard;
    if (!guard.outer || !Tracked(fd)) return real(fd);
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("close", nullptr);
    tracked[fd] = false;
    int result = real(fd);
    int saved = errno;
    After(number);
    errno = saved;
    return result;
}

int link(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("link");
    Guard guard;
    if (!guard.outer || !Counts(to)) return real(from, to);
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("link", to);
    int result = real(from, to);
    int saved = errno;
    After(number);
    errno = saved;
    return result;
}

int unlink(const char* path) {
    static auto real = Next<int (*)(const char*)>("unlink");
    Guard guard;
    if (!guard.outer || !Counts(path)) return real(path);
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("unlink", path);
    int result = real(path);
    int saved = errno;
    After(number);
    errno = saved;
    return result;
}

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    Guard guard;
    if (!guard.outer || !Counts(to)) return real(from, to);
    std::lock_guard<std::recursive_mutex> hold(lock);
    int number = Before("rename", to);
    const char* record = Env("GW_STEP_RECORD");
    const size_t length = std::strlen(to);
    static const char profile[] = "/playerProfile.json";
    const bool ontoProfile = length >= sizeof profile - 1 &&
                             std::strcmp(to + length - (sizeof profile - 1), profile) == 0;
    if (ontoProfile)
        if (const char* hold = Env("GW_STEP_HOLD_SAVE"))
            if (std::atoi(hold) == profileRenames + 1) Hold(hold);
    if (ontoProfile) ++profileRenames;
    std::string copy;
    if (record && ontoProfile) {
        copy = std::string(record) + "/state-" + std::to_string(recorded + 1) + ".json";
        CopyFile(from, copy);
    }
    int result = real(from, to);
    int saved = errno;
    if (result == 0 && !copy.empty())
        ++recorded;
    else if (!copy.empty())
        ::unlink(copy.c_str());
    After(number);
    errno = saved;
    return result;
}

} // extern "C"

/*
 * Hands reminders to the service that Current picks on first use and then keeps. The desktop
 * service turns each call into a systemd command line and queues it for one worker thread, with
 * mutex_ guarding the queue and its flags; the file service rewrites its whole list at each
 * change. LocalNotification is the scene's way in and goes through Current too. RunCommand starts
 * the processes, both for the worker by default and for the probe that decides whether the desktop
 * service can be used.
 */
#include "platform/services/Reminders.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

GW_REFLECT(LocalNotification) {
    t.Field("title", &LocalNotification::title);
    t.Field("message", &LocalNotification::message);
    t.Field("delay", &LocalNotification::delay);
    t.Field("repeats", &LocalNotification::repeats);
    t.Field("sound", &LocalNotification::sound);
    t.Field("vibrate", &LocalNotification::vibrate);
    t.Field("sendOnStart", &LocalNotification::sendOnStart);
}

namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> value;
    return value;
}
std::unique_ptr<ReminderService>& CurrentService() {
    static std::unique_ptr<ReminderService> service;
    return service;
}

bool InPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string folders = path;
    size_t start = 0;
    // For "/usr/bin:/bin" the first pass takes 0 to 8 and the second 9 to 13, the end of the
    // string; start is then 14 and the loop ends. Empty entries are skipped.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A title or message is one argument of notify-send: control characters are dropped and
// '$' is doubled, because the service manager expands "$NAME" in a unit's command line.
std::string ArgumentText(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The cast keeps bytes from 128 up: as a signed char they would be negative, and UTF-8
        // letters would be dropped. "Win $5" comes out as "Win $$5", and the limit of 500 counts
        // bytes after the doubling.
        if (static_cast<unsigned char>(c) < 32 || c == 127) continue;
        if (c == '$') out += '$';
        out += c;
    }
    return out.substr(0, 500);
}

std::unique_ptr<ReminderService> MakeFileService() {
    const std::string file = Paths::DataFile("reminders.json");
    Log::Info("Reminders are unavailable here (no user service manager or no notify-send); "
              "the schedule is kept in " +
              file);
    return std::make_unique<FileReminders>(file);
}

} // namespace

int RunCommand(const std::vector<std::string>& argv, int timeoutSeconds) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, so the deadline is checked about
    // every 5 ms.
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal has no exit code and gives -1, like a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- choosing the service -------------------------------------------------------------------

ReminderService& ReminderService::Current() {
    std::unique_ptr<ReminderService>& service = CurrentService();
    if (service) return *service;
    // A name other than "desktop" or "auto" gives the file service. An override set after the
    // first use has no effect until SetCurrentForTests(nullptr) clears the choice.
    const std::string wanted = Override().value_or("auto");
    if (wanted == "desktop" || (wanted == "auto" && DesktopReminders::Available())) {
        service = std::make_unique<DesktopReminders>();
        Log::Info("Reminders are desktop notifications on user timers");
    } else {
        service = MakeFileService();
    }
    return *service;
}

void ReminderService::SetBackendOverride(std::optional<std::string> name) {
    Override() = std::move(name);
}

void ReminderService::SetCurrentForTests(std::unique_ptr<ReminderService> service) {
    CurrentService() = std::move(service);
}

// ---- desktop ---------------------------------------------------------------------------------

DesktopReminders::DesktopReminders(CommandRunner runner) : runner_(std::move(runner)) {
    // The worker reads runner_ without the lock, so it must be set before the thread starts and
    // left alone afterwards.
    if (!runner_) runner_ = [](const std::vector<std::string>& argv) { return RunCommand(argv); };
    worker_ = std::thread([this] { Work(); });
}

// Setting the flag under the lock means the worker cannot miss it between its test and its sleep.
// Commands still queued are run before the join returns, so this may take a while.
DesktopReminders::~DesktopReminders() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

std::vector<std::string> DesktopReminders::ScheduleCommand(const Reminder& reminder,
                                                           const std::string& unit) {
    // A delay of 0 or less becomes 1 second; 90 gives --on-active=90. The "--" ends notify-send's
    // options, so a title that starts with a dash stays text.
    return {"systemd-run",
            "--user",
            "--on-active=" + std::to_string(reminder.delaySeconds < 1 ? 1 : reminder.delaySeconds),
            "--unit=" + unit,
            "notify-send",
            "--app-name=Groundwork",
            "--",
            ArgumentText(reminder.title),
            ArgumentText(reminder.message)};
}

// systemctl matches the pattern itself, as no shell expands it. The prefix is the same in every
// run, so timers left by earlier runs are stopped too.
std::vector<std::string> DesktopReminders::CancelCommand() {
    return {"systemctl", "--user", "stop", std::string(kUnitPrefix) + "*.timer"};
}

// The probe blocks the caller, hence 3 seconds in place of the default 10. A given runner replaces
// only the probe; PATH is searched either way.
bool DesktopReminders::Available(const CommandRunner& runner) {
    const std::vector<std::string> probe{"systemctl", "--user", "show-environment"};
    const int code = runner ? runner(probe) : RunCommand(probe, 3);
    return code == 0 && InPath("systemd-run") && InPath("notify-send");
}

// Queued behind the schedules already given, so those timers are started and then stopped, while a
// reminder scheduled after this call survives.
void DesktopReminders::CancelAll() { Enqueue(CancelCommand()); }

void DesktopReminders::Schedule(const Reminder& reminder) {
    // Unit names are unique in the run and across runs, so a new schedule never meets a unit
    // of the previous one that is still being stopped.
    const std::string unit = std::string(kUnitPrefix) + std::to_string(std::time(nullptr)) + "-" +
                             std::to_string(getpid()) + "-" + std::to_string(nextUnit_++);
    {
        std::lock_guard lock(mutex_);
        lastUnit_ = unit;
    }
    Enqueue(ScheduleCommand(reminder, unit));
}

void DesktopReminders::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the worker takes a command out before running it, and busy_
    // covers that time.
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void DesktopReminders::Enqueue(std::vector<std::string> argv) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(argv));
    }
    // The worker and Flush wait on the same condition, so waking just one could pick Flush and
    // leave the command lying.
    changed_.notify_all();
}

void DesktopReminders::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty() && stopping_) return;
        std::vector<std::string> argv = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Released while the command runs, so that Schedule and CancelAll can go on adding to the
        // queue.
        lock.unlock();
        const int code = runner_(argv);
        if (code != 0 && argv[0] == "systemd-run")
            Log::Warning("A reminder could not be scheduled (" + argv[0] + " gave " +
                         std::to_string(code) + ")");
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

// ---- file ------------------------------------------------------------------------------------

FileReminders::FileReminders(std::string file) : file_(std::move(file)) {}

void FileReminders::CancelAll() {
    entries_.clear();
    Write();
}

void FileReminders::Schedule(const Reminder& reminder) {
    entries_.push_back(reminder);
    Write();
}

void FileReminders::Write() {
    Json list = Json::array();
    const long long now = static_cast<long long>(std::time(nullptr));
    for (const Reminder& entry : entries_)
        list.push_back({{"title", entry.title},
                        {"message", entry.message},
                        {"delaySeconds", entry.delaySeconds},
                        {"due", now + entry.delaySeconds}});
    // A failed write is only logged; entries_ keeps the list, and the next change writes all of it
    // again.
    std::string error;
    if (!FileSystem::WriteAtomic(file_, list.dump(1), false, &error))
        Log::Warning("The reminder schedule cannot be written to " + file_ + ": " + error);
}

// ---- the scene's notification ----------------------------------------------------------------

void LocalNotification::Start() {
    if (sendOnStart) Send();
}

void LocalNotification::Send() { ReminderService::Current().Schedule({title, message, delay}); }

void LocalNotification::CancelAll() { ReminderService::Current().CancelAll(); }

} // namespace platform

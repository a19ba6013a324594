#pragma once

#include "platform/core/Behaviour.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

/// One reminder: shown once, delaySeconds after it was scheduled.
struct Reminder {
    std::string title;
    std::string message;
    long delaySeconds = 0;
};

/// Where the game's reminders are kept until they are due.
class ReminderService {
public:
    virtual ~ReminderService() = default;
    /// Cancels every reminder this game has scheduled.
    virtual void CancelAll() = 0;
    virtual void Schedule(const Reminder& reminder) = 0;
    virtual std::string name() const = 0;

    /// The service in use, chosen on first use: the one named by SetBackendOverride
    /// ("desktop" or "file"), else the desktop's when the user's service manager answers and
    /// notify-send is installed, else the file in the data folder.
    static ReminderService& Current();
    static void SetBackendOverride(std::optional<std::string> name);
    /// Replaces the service in use (null: choose again on next use).
    static void SetCurrentForTests(std::unique_ptr<ReminderService> service);
};

/// Runs a program with these arguments (argv[0] looked up in PATH), no shell, its output
/// discarded; its exit code, or -1 when it cannot start or runs past the timeout (it is then
/// killed).
int RunCommand(const std::vector<std::string>& argv, int timeoutSeconds = 10);
using CommandRunner = std::function<int(const std::vector<std::string>&)>;

/// Desktop notifications at a later time: each reminder is a transient user timer of the
/// service manager that runs notify-send. The commands run in order on a worker thread, so
/// scheduling never holds up a frame.
class DesktopReminders : public ReminderService {
public:
    static constexpr const char* kUnitPrefix = "groundwork-reminder-";

    explicit DesktopReminders(CommandRunner runner = nullptr);
    ~DesktopReminders() override;

    void CancelAll() override;
    void Schedule(const Reminder& reminder) override;
    std::string name() const override { return "desktop"; }

    /// Waits until every command given so far has run.
    void Flush();
    /// The unit of the last reminder scheduled.
    std::string lastUnit() const {
        std::lock_guard lock(mutex_);
        return lastUnit_;
    }

    static std::vector<std::string> ScheduleCommand(const Reminder& reminder,
                                                    const std::string& unit);
    static std::vector<std::string> CancelCommand();
    /// True when the user's service manager answers and notify-send is installed.
    static bool Available(const CommandRunner& runner = nullptr);

private:
    void Enqueue(std::vector<std::string> argv);
    void Work();

    CommandRunner runner_;
    mutable std::mutex mutex_;
    std::string lastUnit_;
    std::condition_variable changed_;
    std::deque<std::vector<std::string>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    int nextUnit_ = 0;
    std::thread worker_;
};

/// Where there is no user service manager (containers, CI): the schedule is written to a
/// file in the data folder, so it can be looked at, and nothing is shown.
class FileReminders : public ReminderService {
public:
    explicit FileReminders(std::string file);
    void CancelAll() override;
    void Schedule(const Reminder& reminder) override;
    std::string name() const override { return "file"; }
    const std::vector<Reminder>& entries() const { return entries_; }

private:
    void Write();
    std::string file_;
    std::vector<Reminder> entries_;
};

/// A notification of the scene: title, message, delay and switches; with sendOnStart it
/// schedules itself on its first frame.
class LocalNotification : public Behaviour {
    GW_OBJECT(LocalNotification, Behaviour)
public:
    std::string title;
    std::string message;
    int delay = 0; ///< seconds
    bool repeats = false;
    bool sound = true;
    bool vibrate = true;
    bool sendOnStart = false;

    void Start() override;
    /// Schedules it now.
    void Send();
    /// Cancels every reminder the game has scheduled.
    static void CancelAll();
};

} // namespace platform

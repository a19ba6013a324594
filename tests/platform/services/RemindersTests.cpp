/*
 * Checks two ways to keep reminders: as systemd user timers that run notify-send, and as a list in
 * a JSON file. The timer commands are compared as plain argument lists, then run through a
 * recording function, and last run for real where the desktop allows it. Commands run on another
 * thread, so Flush must come before a test looks at their effect.
 */
#include "platform/core/JsonText.h"
#include "platform/services/Reminders.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

using platform::DesktopReminders;
using platform::Reminder;

namespace {
using Argv = std::vector<std::string>;
}

TEST(DesktopReminders, EachReminderIsOneUserTimerRunningNotifySendWithPlainArguments) {
    EXPECT_EQ(DesktopReminders::ScheduleCommand({"Groundwork", "Come back!", 43200},
                                                "groundwork-reminder-1"),
              (Argv{"systemd-run", "--user", "--on-active=43200", "--unit=groundwork-reminder-1",
                    "notify-send", "--app-name=Groundwork", "--", "Groundwork", "Come back!"}));
    // The texts stay single arguments: no shell sees them, control characters are dropped
    // and '$' is doubled so the service manager does not expand it.
    EXPECT_EQ(DesktopReminders::ScheduleCommand({"-t; rm -rf ~", "$HOME\n`x`", 0}, "u"),
              (Argv{"systemd-run", "--user", "--on-active=1", "--unit=u", "notify-send",
                    "--app-name=Groundwork", "--", "-t; rm -rf ~", "$$HOME`x`"}));
    // No shell expands the star; systemctl matches it against the unit names itself.
    EXPECT_EQ(DesktopReminders::CancelCommand(),
              (Argv{"systemctl", "--user", "stop", "groundwork-reminder-*.timer"}));
}

TEST(DesktopReminders, CommandsRunInOrderOffTheCallersThreadWithUniqueUnits) {
    // Declared before reminders so that both outlive it, as its thread writes to them. After Flush
    // the list is read without the lock.
    std::mutex mutex;
    std::vector<Argv> ran;
    DesktopReminders reminders([&](const Argv& argv) {
        std::lock_guard lock(mutex);
        ran.push_back(argv);
        return 0;
    });
    reminders.CancelAll();
    reminders.Schedule({"T", "M", 43200});
    reminders.Schedule({"T", "M", 129600});
    reminders.Flush();
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], DesktopReminders::CancelCommand());
    EXPECT_EQ(ran[1][2], "--on-active=43200");
    EXPECT_EQ(ran[2][2], "--on-active=129600");
    EXPECT_NE(ran[1][3], ran[2][3]);
    EXPECT_EQ(ran[2][3], "--unit=" + reminders.lastUnit());
    EXPECT_FALSE(DesktopReminders::Available([](const Argv&) { return 1; }));
}

TEST(FileReminders, TheScheduleIsKeptInItsFileAndCancellingEmptiesIt) {
    testing_support::TestWorld test;
    const std::string file = (test.contentFolder() / "reminders.json").string();
    platform::FileReminders reminders(file);
    reminders.Schedule({"T", "M", 43200});
    reminders.Schedule({"T", "M", 129600});
    auto read = [&] {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return platform::ParseJson(text);
    };
    // Read back from disk: the second Schedule added to the list and did not replace it.
    platform::Json list = read();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["delaySeconds"], 129600);
    EXPECT_EQ(list[1]["message"], "M");
    reminders.CancelAll();
    EXPECT_EQ(read().size(), 0u);
}

// On a desktop with a user service manager: a reminder becomes a live timer, and cancelling
// stops it.
TEST(DesktopReminders, ARealTimerIsScheduledAndCancelled) {
    if (!DesktopReminders::Available())
        GTEST_SKIP() << "no user service manager (systemctl --user) or no notify-send here";
    DesktopReminders reminders;
    // An hour is long enough that the timer cannot fire before it is cancelled.
    reminders.Schedule({"Groundwork test", "This reminder is cancelled at once", 3600});
    reminders.Flush();
    const std::string timer = reminders.lastUnit() + ".timer";
    // is-active exits with 0 only while the timer is active.
    EXPECT_EQ(platform::RunCommand({"systemctl", "--user", "is-active", "--quiet", timer}), 0);
    reminders.CancelAll();
    reminders.Flush();
    EXPECT_NE(platform::RunCommand({"systemctl", "--user", "is-active", "--quiet", timer}), 0);
}

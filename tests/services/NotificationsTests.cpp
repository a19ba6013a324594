/*
 * Checks which reminders the game hands to the desktop at start, and how a single reminder is sent
 * with changed values. The fixture installs a recording service in place of the current one, so
 * each cancel and each schedule lands in one list of strings in the order it was made. Starting
 * the game builds a short-lived world with the notifier, while the list lives as long as the
 * fixture and so collects several starts. The tests compare that list with a computed series,
 * which makes both the order and the exact delays count.
 */
#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/services/Reminders.h"
#include "profile/DataFolder.h"
#include "services/Notifications.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::TestWorld;

namespace {

// Stands for the desktop: every call written down as "cancel" or "delay|title|message".
class RecordedReminders : public platform::ReminderService {
public:
    // The list is borrowed: it belongs to the fixture and has to outlive this service.
    explicit RecordedReminders(std::vector<std::string>* calls) : calls_(calls) {}
    void CancelAll() override { calls_->push_back("cancel"); }
    void Schedule(const platform::Reminder& r) override {
        calls_->push_back(std::to_string(r.delaySeconds) + "|" + r.title + "|" + r.message);
    }
    std::string name() const override { return "recorded"; }

private:
    std::vector<std::string>* calls_;
};

struct Reminders : ::testing::Test {
    testing_support::DataFolder data;
    std::vector<std::string> calls;
    Reminders() {
        platform::ReminderService::SetCurrentForTests(std::make_unique<RecordedReminders>(&calls));
    }
    ~Reminders() override {
        // The recorder points into this fixture's list, so it is taken out here, before the
        // members are destroyed. The debug flag is static as well and would carry over into the
        // next test.
        platform::ReminderService::SetCurrentForTests(nullptr);
        platform::Application::SetDebugBuild(false);
    }
    // One start of the game: a scene with the notifier, run for a few frames.
    void Start() {
        TestWorld test;
        testing_support::UseShippedContent();
        test.Make<NotificationNotifier>("Notifications");
        test.Step(3);
    }
    // The expected calls of one start: a cancel, then reminders a day apart beginning at 12 hours.
    // Series(2) gives delays of 43200 and 129600 seconds.
    static std::vector<std::string> Series(int count) {
        std::vector<std::string> out{"cancel"};
        const std::string text = "|Groundwork|Your machines are waiting on the site. Come back "
                                 "and finish the job!";
        for (int k = 0; k < count; ++k)
            out.push_back(std::to_string(43200 + k * 86400) + text);
        return out;
    }
};

} // namespace

TEST_F(Reminders, ADebugBuildSchedulesTwoAtTwelveAndThirtySixHours) {
    platform::Application::SetDebugBuild(true);
    Start();
    EXPECT_EQ(calls, Series(2));
    // Entry 0 is the cancel, so entry 2 is the second reminder: 43200 + 86400 = 129600 seconds.
    EXPECT_EQ(calls[2].substr(0, 7), "129600|");
}

TEST_F(Reminders, EveryStartCancelsAndSchedulesTheWholeSeriesAgain) {
    Start();
    EXPECT_EQ(calls, Series(10));
    EXPECT_EQ(calls.back().substr(0, 7), "820800|") << "12 hours and nine days";
    Start();
    // The second series brings its own "cancel", which falls between the two runs of ten.
    std::vector<std::string> twice = Series(10);
    for (const std::string& call : Series(10))
        twice.push_back(call);
    EXPECT_EQ(calls, twice);
}

TEST_F(Reminders, SwitchedOffByThePlayerTheyAreOnlyCancelled) {
    // Must be stored before Start, since the notifier does its work during those frames.
    platform::PlayerPrefs::SetInt(NotificationNotifier::kRemindersPreference, 0);
    Start();
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
}

TEST_F(Reminders, SendingWithArgumentsReplacesOnlyWhatIsGiven) {
    TestWorld test;
    auto* object = platform::GameObject::Create("Reminder");
    auto* n = object->AddComponent<platform::LocalNotification>();
    n->title = "T";
    n->message = "M";
    n->delay = 60;
    auto* reminder = object->AddComponent<ZQ_Notifications>();
    // An empty text or a zero delay keeps what the component holds. Given values are written into
    // it and stay: the second call passes no message and sends "New", not the original "M".
    reminder->SendNotification("", "New", 0);
    reminder->SendNotification("Other", "", 30);
    EXPECT_TRUE(n->sendOnStart);
    EXPECT_EQ(calls, (std::vector<std::string>{"60|T|New", "30|Other|New"}));
}

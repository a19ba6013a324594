// What happens to the player's progress when the profile file is damaged or a save fails.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Construction;
using platform::FileSystem;
using platform::LogLevel;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

PlayerProfile* StartProfile(TestWorld& test) {
    PlayerProfile* profile = PlayerProfile::Activate();
    test.Step();
    return profile;
}

// A valid profile file with progress a new profile would not have.
std::string ProgressFile(int money) {
    PlayerData data;
    data.money = money;
    data.contracts = {{1, false, true, 3}, {2, false, false, 1}};
    data.purchasedCars = {"Truck", "Roller"};
    data.avaliableCars = {"Truck", "Roller"};
    data.currentHistoryStepId = 4;
    return data.ToJson();
}

bool Loadable(const std::string& text, int& money) {
    auto data = PlayerData::FromJson(text, nullptr);
    if (data) money = data->money;
    return data.has_value();
}

struct CorruptCase {
    const char* name;
    std::string contents;
};

std::vector<CorruptCase> CorruptCases() {
    const std::string good = ProgressFile(777);
    std::vector<CorruptCase> cases = {
        {"empty", ""},
        {"all zeros", std::string(good.size(), '\0')},
        {"not an object", "[1, 2, 3]"},
        {"money as text", R"({"money":"lots","contracts":[],"purchasedCars":[],)"
                          R"("avaliableCars":[],"currentHistoryStepId":0,"storyFinished":false,)"
                          R"("failedMissingCount":0})"},
        {"money out of range", R"({"money":3000000000,"contracts":[],"purchasedCars":[],)"
                               R"("avaliableCars":[],"currentHistoryStepId":0,)"
                               R"("storyFinished":false,"failedMissingCount":0})"},
        {"contract record of wrong types", R"({"money":1,"contracts":[{"id":"1","locked":0,)"
                                           R"("finished":false,"maxUnlockedMission":0}],)"
                                           R"("purchasedCars":[],"avaliableCars":[],)"
                                           R"("currentHistoryStepId":0,"storyFinished":false,)"
                                           R"("failedMissingCount":0})"},
        {"vehicle that is not a name", R"({"money":1,"contracts":[],"purchasedCars":[3],)"
                                       R"("avaliableCars":[],"currentHistoryStepId":0,)"
                                       R"("storyFinished":false,"failedMissingCount":0})"},
        {"contract record without an id", R"({"money":1,"contracts":[{"locked":false}]})"},
    };
    // Nested deeper than any file the game reads may be, in a member that is otherwise ignored.
    std::string deep = good;
    deep.insert(deep.find('{') + 1,
                "\"deep\":" + std::string(300, '[') + std::string(300, ']') + ",");
    cases.push_back({"nested too deep", deep});
    for (size_t length : {size_t(1), size_t(10), good.size() / 2, good.size() - 2})
        cases.push_back({"truncated", good.substr(0, length)});
    for (size_t at : {size_t(0), size_t(5), good.size() / 3, good.size() - 3}) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        cases.push_back({"flipped byte", flipped});
    }
    return cases;
}

} // namespace

// An unreadable file is moved aside byte for byte, the game starts, the player is told once,
// and nothing that is saved later can overwrite the bad file.
TEST(ProfileFileSafety, UnreadableFileIsKeptAsideAndANewProfileBegins) {
    for (const CorruptCase& bad : CorruptCases()) {
        SCOPED_TRACE(bad.name);
        DataFolder data;
        const std::string file = data.File("playerProfile.json");
        DataFolder::Write(file, bad.contents);
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);

        auto kept = data.FilesStartingWith("playerProfile.json.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(DataFolder::Read(data.File(kept[0])), bad.contents);
        ASSERT_EQ(TestWorld::Errors().size(), 1u);
        EXPECT_NE(TestWorld::Errors()[0].find(data.File(kept[0])), std::string::npos);
        EXPECT_EQ(profile->Money(), 1200000);
        EXPECT_EQ(profile->TakeRecoveryNotice(), PlayerProfile::NOTICE_KEPT_ASIDE);
        EXPECT_EQ(profile->TakeRecoveryNotice(), "");

        profile->ChangeMoney(5, true);
        EXPECT_EQ(DataFolder::Read(data.File(kept[0])), bad.contents);
        int money = 0;
        EXPECT_TRUE(Loadable(DataFolder::Read(file), money));
        EXPECT_EQ(money, 1200005);
    }
}

TEST(ProfileFileSafety, UnreadableFileFallsBackToAReadableBackup) {
    for (const CorruptCase& bad : CorruptCases()) {
        SCOPED_TRACE(bad.name);
        DataFolder data;
        const std::string file = data.File("playerProfile.json");
        DataFolder::Write(file, bad.contents);
        DataFolder::Write(file + ".bak", ProgressFile(4242));
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);

        EXPECT_EQ(data.FilesStartingWith("playerProfile.json.corrupt-").size(), 1u);
        EXPECT_EQ(profile->Money(), 4242);
        EXPECT_EQ(profile->CurrentHistoryStepId(), 4);
        EXPECT_EQ(profile->TakeRecoveryNotice(), PlayerProfile::NOTICE_RESTORED);
        EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                      "Player profile restored from the backup " + file + ".bak"));
        int money = 0;
        EXPECT_TRUE(Loadable(DataFolder::Read(file), money));
        EXPECT_EQ(money, 4242);
    }
}

// A profile file that is gone (deleted, or a link into a folder that is not there now) with a
// good backup is not a first start: the backup is loaded, the player is told, and later saves
// keep the progress instead of rotating a new profile over the backup.
TEST(ProfileFileSafety, MissingFileIsRestoredFromTheBackup) {
    for (bool danglingLink : {false, true}) {
        SCOPED_TRACE(danglingLink ? "dangling link" : "deleted");
        DataFolder data;
        const std::string file = data.File("playerProfile.json");
        DataFolder::Write(file + ".bak", ProgressFile(4242));
        if (danglingLink) std::filesystem::create_symlink(data.File("gone/profile.json"), file);
        {
            TestWorld test;
            PlayerProfile* profile = StartProfile(test);
            EXPECT_EQ(profile->Money(), 4242);
            EXPECT_EQ(profile->CurrentHistoryStepId(), 4);
            EXPECT_EQ(profile->TakeRecoveryNotice(), PlayerProfile::NOTICE_RESTORED);
            profile->ChangeMoney(8, true);
            profile->ChangeMoney(50, true);
        }
        int money = 0;
        EXPECT_TRUE(Loadable(DataFolder::Read(file), money));
        EXPECT_EQ(money, 4300);
        EXPECT_TRUE(Loadable(DataFolder::Read(file + ".bak"), money));
        EXPECT_EQ(money, 4250) << "the backup is the previous save, not a new profile";
    }
}

// When the file and its backup are both bad (or the file is gone and the backup is bad), each
// is kept aside under its own name, and no later save can replace either.
TEST(ProfileFileSafety, UnreadableBackupIsKeptAsideToo) {
    for (bool fileMissing : {false, true}) {
        SCOPED_TRACE(fileMissing ? "file missing" : "file unreadable");
        DataFolder data;
        const std::string file = data.File("playerProfile.json");
        if (!fileMissing) DataFolder::Write(file, "{");
        DataFolder::Write(file + ".bak", "}");
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);
        EXPECT_EQ(profile->Money(), 1200000);
        EXPECT_EQ(profile->TakeRecoveryNotice(), PlayerProfile::NOTICE_KEPT_ASIDE);
        for (int change = 0; change < 3; ++change)
            profile->ChangeMoney(1, true);

        auto keptFile = data.FilesStartingWith("playerProfile.json.corrupt-");
        auto keptBackup = data.FilesStartingWith("playerProfile.json.bak.corrupt-");
        ASSERT_EQ(keptFile.size(), fileMissing ? 0u : 1u);
        if (!fileMissing) {
            EXPECT_EQ(DataFolder::Read(data.File(keptFile[0])), "{");
        }
        ASSERT_EQ(keptBackup.size(), 1u);
        EXPECT_EQ(DataFolder::Read(data.File(keptBackup[0])), "}");
        EXPECT_EQ(profile->keptAsidePath().empty(), false);
    }
}

// While saving fails the player sees one notice on top of the screen and the log says each
// distinct reason once; every change tries again, and the first save that works writes all
// of them and takes the notice away.
TEST(ProfileFileSafety, FailingSavesShowANoticeAndAreRetried) {
    DataFolder data;
    const std::string file = data.File("playerProfile.json");
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);
    ASSERT_NE(profile->saveFailureNotice(), nullptr);
    EXPECT_FALSE(profile->saveFailureNotice()->activeSelf());

    // A folder in place of the temporary file makes every write fail, even for root.
    ASSERT_TRUE(FileSystem::EnsureDirectory(file + ".tmp/blocker"));
    for (int change = 0; change < 20; ++change)
        profile->ChangeMoney(1, true);
    profile->FailMission(true);
    EXPECT_TRUE(profile->isSaveFailing());
    EXPECT_TRUE(profile->saveFailureNotice()->activeSelf());
    ASSERT_EQ(TestWorld::Errors().size(), 1u);
    EXPECT_EQ(TestWorld::Errors()[0].rfind("Cannot save the player profile: ", 0), 0u);

    // Another reason is worth its own line, once.
    FileSystem::SetFailureHookForTests([](FileSystem::WriteStep step, const std::string&) {
        return step == FileSystem::WriteStep::Flush;
    });
    std::filesystem::remove_all(file + ".tmp");
    profile->ChangeMoney(1, true);
    profile->ChangeMoney(1, true);
    FileSystem::SetFailureHookForTests(nullptr);
    EXPECT_EQ(TestWorld::Errors().size(), 2u);

    test.Step();
    EXPECT_TRUE(profile->saveFailureNotice()->activeSelf()) << "stays until a save works";
    profile->ClearFailCounter(true);
    EXPECT_FALSE(profile->isSaveFailing());
    EXPECT_FALSE(profile->saveFailureNotice()->activeSelf());
    PlayerData saved = PlayerData::FromJson(DataFolder::Read(file), nullptr).value();
    EXPECT_EQ(saved.money, 1200022);
}

// Fails each step of the save in turn (every call of the writer's hook, the backup's steps
// included): the old or the new profile must be loadable afterwards, never neither. A failure
// before the new file is renamed into place leaves the old file byte-identical.
TEST(ProfileFileSafety, SaveThatFailsAtAnyStepLeavesOldOrNewProfile) {
    using Step = FileSystem::WriteStep;
    // Learn the sequence of steps of one save.
    std::vector<std::pair<Step, std::string>> steps;
    {
        DataFolder data;
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);
        FileSystem::SetFailureHookForTests([&](Step step, const std::string& path) {
            steps.emplace_back(step, path);
            return false;
        });
        profile->ChangeMoney(1, true);
        FileSystem::SetFailureHookForTests(nullptr);
    }
    ASSERT_GE(steps.size(), 5u);
    for (Step wanted :
         {Step::Open, Step::Write, Step::Flush, Step::Link, Step::Rename, Step::FolderSync})
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                                [&](const auto& s) { return s.first == wanted; }));

    for (size_t failing = 0; failing < steps.size(); ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing) + " on " + steps[failing].second);
        DataFolder data;
        const std::string file = data.File("playerProfile.json");
        int money = 0;
        {
            TestWorld test;
            PlayerProfile* profile = StartProfile(test);
            const std::string old = DataFolder::Read(file);
            size_t call = 0;
            FileSystem::SetFailureHookForTests(
                [&](Step, const std::string&) { return call++ == failing; });
            bool saved = (profile->SetMoney(99, false), profile->Save());
            FileSystem::SetFailureHookForTests(nullptr);

            ASSERT_TRUE(Loadable(DataFolder::Read(file), money));
            EXPECT_TRUE(money == 1200000 || money == 99) << money;
            EXPECT_EQ(saved, money == 99);
            if (!saved) {
                EXPECT_EQ(DataFolder::Read(file), old);
                EXPECT_EQ(TestWorld::Errors().size(), 1u);
            }
            EXPECT_TRUE(data.FilesStartingWith("playerProfile.json.tmp").empty());
        }

        // The next start reads whichever profile is there.
        TestWorld next;
        EXPECT_EQ(StartProfile(next)->Money(), money);
    }
}

TEST(ProfileFileSafety, LeftoverTemporaryFileIsRemovedAtStart) {
    DataFolder data;
    DataFolder::Write(data.File("playerProfile.json"), ProgressFile(31));
    DataFolder::Write(data.File("playerProfile.json.tmp"), "{\"money\": 1");
    DataFolder::Write(data.File("playerProfile.json.bak.tmp"), "{\"mon");
    TestWorld test;
    EXPECT_EQ(StartProfile(test)->Money(), 31);
    EXPECT_TRUE(data.FilesStartingWith("playerProfile.json.tmp").empty());
    EXPECT_TRUE(data.FilesStartingWith("playerProfile.json.bak.tmp").empty());
}

// A full disk, made real with a file-size limit (which holds even for root) in a child
// process: the save reports an error and the old profile stays byte-identical.
TEST(ProfileFileSafety, FullDiskLeavesTheOldProfileUntouched) {
    DataFolder data;
    const std::string file = data.File("playerProfile.json");
    DataFolder::Write(file, ProgressFile(555));
    const std::string old = DataFolder::Read(file);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int result = 1;
        {
            TestWorld test;
            PlayerProfile* profile = StartProfile(test);
            bool loaded = profile->Money() == 555;
            bool failed = !profile->Save();
            bool reported = false;
            for (const std::string& error : TestWorld::Errors())
                reported |= error.rfind("Cannot save the player profile: ", 0) == 0;
            result = loaded && failed && reported ? 0 : 1;
        }
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(DataFolder::Read(file), old);
    EXPECT_TRUE(data.FilesStartingWith("playerProfile.json.tmp").empty());

    TestWorld test;
    EXPECT_EQ(StartProfile(test)->Money(), 555);
}

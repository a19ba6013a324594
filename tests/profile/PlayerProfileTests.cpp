#include "frame/GameManager.h"
#include "platform/core/Log.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

using namespace Construction;
using platform::LogLevel;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

/// The profile a first start writes, byte for byte (shared with the end-to-end check).
std::string FirstStartFile() {
    std::ifstream file(GROUNDWORK_TESTS_DIR "/profile/first_start_profile.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A profile as the game makes it: created, then its first frame loads the file.
PlayerProfile* StartProfile(TestWorld& test) {
    PlayerProfile* profile = PlayerProfile::Activate();
    test.Step();
    return profile;
}

PlayerData FileData(const DataFolder& data) {
    auto parsed = PlayerData::FromJson(DataFolder::Read(data.File("playerProfile.json")), nullptr);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(PlayerData{});
}

} // namespace

TEST(PlayerProfile, FirstStartWritesTheNewProfileInFileOrder) {
    DataFolder data;
    TestWorld test;
    StartProfile(test);
    EXPECT_EQ(DataFolder::Read(data.File("playerProfile.json")), FirstStartFile());
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Info, "Profile path: " + data.File("playerProfile.json")));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Load player profile"));
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(PlayerProfile, SecondStartKeepsProgressAndAcceptsAnyLayout) {
    DataFolder data;
    {
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);
        profile->ChangeMoney(-200000, true);
        profile->FinishMission(1, 1, true);
        profile->SetHistoryStep(3, true);
    }
    {
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);
        EXPECT_EQ(profile->Money(), 1000000);
        ASSERT_NE(profile->GetContractData(1), nullptr);
        EXPECT_EQ(profile->GetContractData(1)->maxUnlockedMission, 2);
        EXPECT_EQ(profile->CurrentHistoryStepId(), 3);
    }
    // Reading accepts other whitespace and member order, and ignores unknown members.
    DataFolder::Write(
        data.File("playerProfile.json"),
        R"({"failedMissingCount":1,"storyFinished":true,"currentHistoryStepId":7,)"
        R"("avaliableCars":["Roller"],"purchasedCars":[],"extra":0,)"
        R"("contracts":[{"maxUnlockedMission":3,"finished":true,"locked":false,"id":2}],)"
        R"("money":5})");
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);
    EXPECT_EQ(profile->Money(), 5);
    EXPECT_TRUE(profile->IsStoryFinished());
    EXPECT_TRUE(profile->IsAutoCompleteShow());
    ASSERT_EQ(profile->contracts.size(), 2u); // contract 1 unlocked at start
    EXPECT_EQ(profile->contracts[0], (ContractData{2, false, true, 3}));
    EXPECT_EQ(profile->contracts[1], (ContractData{1, false, false, 0}));
}

TEST(PlayerProfile, MissionAndContractProgress) {
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);

    // A mission of a contract without a record creates an unlocked record.
    profile->FailMission(true);
    profile->FinishMission(5, 0, true);
    EXPECT_EQ(*profile->GetContractData(5), (ContractData{5, false, false, 1}));
    EXPECT_EQ(profile->failedMissionCount, 0);

    // An earlier mission keeps the furthest point and still clears the fail counter.
    profile->FinishMission(5, 3, true);
    profile->FailMission(true);
    EXPECT_TRUE(profile->IsAutoCompleteShow());
    profile->FinishMission(5, 1, true);
    EXPECT_EQ(profile->GetContractData(5)->maxUnlockedMission, 4);
    EXPECT_FALSE(profile->IsAutoCompleteShow());
    EXPECT_EQ(FileData(data).contracts.back().maxUnlockedMission, 4);

    // Finishing without autoSave still writes, through the unlock of the next contract.
    profile->FinishContract(3, false);
    PlayerData saved = FileData(data);
    ASSERT_EQ(saved.contracts.size(), 4u);
    EXPECT_EQ(saved.contracts[2], (ContractData{3, false, true, 0}));
    EXPECT_EQ(saved.contracts[3], (ContractData{4, false, false, 0}));

    EXPECT_EQ(profile->GetContractData(99), nullptr);
    profile->UnlockContract(1, false); // an existing record is not duplicated
    EXPECT_EQ(profile->contracts.size(), 4u);
}

TEST(PlayerProfile, VehicleLists) {
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);
    const std::string file = data.File("playerProfile.json");

    profile->UnlockCar("Truck", true); // no check for an existing entry
    EXPECT_EQ(FileData(data).avaliableCars,
              (std::vector<std::string>{"Truck", "Excavator", "CraneTower", "Truck"}));

    std::filesystem::remove(file);
    profile->AddCar("Truck", true); // nothing added, but the file is written
    EXPECT_EQ(FileData(data).purchasedCars,
              (std::vector<std::string>{"Truck", "Excavator", "CraneTower"}));
    profile->AddCar("Roller", true);
    EXPECT_EQ(FileData(data).purchasedCars.back(), "Roller");

    GameManager::Instance()->SetIsDebug(false);
    EXPECT_TRUE(profile->IsCarPurchased("Roller"));
    EXPECT_FALSE(profile->IsCarPurchased("Belaz"));
    EXPECT_TRUE(profile->IsCarLocked("Belaz"));
    EXPECT_FALSE(profile->IsCarLocked("Truck"));
    // The debug switch makes every vehicle bought and none locked, whatever the lists say.
    GameManager::Instance()->SetIsDebug(true);
    EXPECT_TRUE(profile->IsCarPurchased("Belaz"));
    EXPECT_FALSE(profile->IsCarLocked("Belaz"));
}

TEST(PlayerProfile, MoneyCallbackRunsBeforeTheSave) {
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);
    std::vector<std::string> seen;
    int id = profile->AddChangeMoneyActoin([&](int oldMoney, int newMoney) {
        seen.push_back(std::to_string(oldMoney) + "->" + std::to_string(newMoney) + " file " +
                       std::to_string(FileData(data).money));
    });
    profile->ChangeMoney(-1300000, true); // no lower limit
    profile->SetMoney(7, true);
    profile->RemoveChangeMoneyActoin(id);
    profile->SetMoney(8, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"1200000->-100000 file 1200000",
                                              "-100000->7 file -100000"}));
    EXPECT_EQ(FileData(data).money, 8);

    // Sums beyond the stored 32-bit range stop at its ends rather than change sign.
    profile->SetMoney(2147483000, false);
    profile->ChangeMoney(1000, false);
    EXPECT_EQ(profile->Money(), 2147483647);
    profile->SetMoney(-2147483000, false);
    profile->ChangeMoney(-1000, false);
    EXPECT_EQ(profile->Money(), -2147483647 - 1);
}

TEST(PlayerProfile, StoryPositionIsLoggedAndSaved) {
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);
    profile->SetHistoryStep(2, true);
    profile->FinishStory();
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Set history step 2"));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Story finished"));
    PlayerData saved = FileData(data);
    EXPECT_EQ(saved.currentHistoryStepId, 2);
    EXPECT_TRUE(saved.storyFinished);
}

// A file written before a member existed (or edited by hand) keeps everything it holds; only
// the absent member starts as at a first start, and nothing is kept aside.
TEST(PlayerProfile, FileWithoutAMemberKeepsTheRest) {
    PlayerData progress;
    progress.money = 4242;
    progress.contracts = {{1, false, true, 3}, {2, false, false, 1}};
    progress.purchasedCars = {"Truck", "Roller"};
    progress.avaliableCars = {"Truck", "Roller", "Belaz"};
    progress.currentHistoryStepId = 4;
    progress.storyFinished = true;
    progress.failedMissingCount = 2;
    const PlayerData firstStart = PlayerData::FirstStart();
    const auto full = nlohmann::json::parse(progress.ToJson());

    for (const auto& [member, ignored] : full.items()) {
        SCOPED_TRACE(member);
        DataFolder data;
        auto file = full;
        file.erase(member);
        DataFolder::Write(data.File("playerProfile.json"), file.dump());
        TestWorld test;
        PlayerProfile* profile = StartProfile(test);

        PlayerData expected = progress;
        if (member == "money") expected.money = firstStart.money;
        if (member == "purchasedCars") expected.purchasedCars = firstStart.purchasedCars;
        if (member == "avaliableCars") expected.avaliableCars = firstStart.avaliableCars;
        if (member == "currentHistoryStepId") expected.currentHistoryStepId = 0;
        if (member == "storyFinished") expected.storyFinished = false;
        if (member == "failedMissingCount") expected.failedMissingCount = 0;
        // Contract 1 is unlocked at every start.
        if (member == "contracts") expected.contracts = {{1, false, false, 0}};
        EXPECT_EQ(profile->ToPlayerData(), expected);
        EXPECT_EQ(profile->TakeRecoveryNotice(), "");
        EXPECT_TRUE(data.FilesStartingWith("playerProfile.json.corrupt-").empty());
        EXPECT_TRUE(TestWorld::Errors().empty());
    }

    // A record without some of its members takes them as a newly made record has them.
    DataFolder data;
    DataFolder::Write(data.File("playerProfile.json"),
                      R"({"money":5,"contracts":[{"id":3,"finished":true},{"id":1}]})");
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);
    EXPECT_EQ(profile->Money(), 5);
    ASSERT_NE(profile->GetContractData(3), nullptr);
    EXPECT_EQ(*profile->GetContractData(3), (ContractData{3, true, true, 0}));
    EXPECT_EQ(*profile->GetContractData(1), (ContractData{1, false, false, 0}));
    EXPECT_EQ(profile->PurchasedCars(), firstStart.purchasedCars);
}

// Counters that only ever grow stop at the largest 32-bit number instead of wrapping to a
// negative one, which would switch the auto-complete offer off.
TEST(PlayerProfile, CountersStopAtTheirLimit) {
    const int most = std::numeric_limits<int>::max();
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = StartProfile(test);

    profile->failedMissionCount = most - 1;
    profile->FailMission(true);
    profile->FailMission(true);
    EXPECT_EQ(profile->failedMissionCount, most);
    EXPECT_TRUE(profile->IsAutoCompleteShow());
    EXPECT_EQ(FileData(data).failedMissingCount, most);

    profile->FinishMission(6, most, true); // a record made by the mission
    EXPECT_EQ(profile->GetContractData(6)->maxUnlockedMission, most);
    profile->FinishMission(6, most, true); // an existing record
    EXPECT_EQ(profile->GetContractData(6)->maxUnlockedMission, most);

    // The last possible contract has no next one to unlock beyond itself.
    profile->FinishContract(most, true);
    EXPECT_TRUE(profile->GetContractData(most)->finished);
    EXPECT_FALSE(profile->GetContractData(most)->locked);
    EXPECT_EQ(FileData(data).contracts.back(), (ContractData{most, false, true, 0}));
}

/*
 * Follows a contract from its template to its reward: briefing, running mission, victory or
 * failure, next mission, completed page, payment. The Mission and Contract tests drive a contract
 * copy directly through MakeContract, while the MissionController tests let the controller make
 * the copy, wait, replay it and pay. In both, ReadBriefing must come before a task can be
 * advanced, and NextStep on the current task is what finishes missions. Results are read from the
 * pages, the log, the probes' counters and the player profile; one test also ends a forked process
 * in the middle of saving and examines the files left on disk.
 */
#include "MissionWorld.h"

#include "frame/GameManager.h"
#include "missions/Contract.h"
#include "missions/Mission.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/io/FileSystem.h"
#include "services/ZQAdsManager.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace Construction;
using platform::LogLevel;
using testing_support::MissionWorld;

namespace {

// A contract built from its template at once and played without the controller.
Contract* MakeContract(MissionWorld& game, platform::Template* source) {
    // The source must not be null. MissionWorld::CurrentTask looks through a controller, which
    // these tests do not have, so they reach the task through contract->CurrentMission() instead.
    auto* copy = platform::Instantiate(*source);
    game.test.Step(); // its first frame initialises and hides the missions
    return copy->GetComponent<Contract>();
}

} // namespace

TEST(Mission, InitBuildsNameAndBriefingKeysOnlyWhereEmpty) {
    MissionWorld game;
    auto* mission = game.test.Make<Mission>("M");
    // The first argument is the mission's index from 0 and the second the contract's id. The name
    // uses the index as it is (mission2), the briefing key uses index plus one (missionDesc3), so
    // the two numbers differ for the same mission.
    mission->Init(2, 4);
    EXPECT_EQ(mission->MissionName(), "mission2.name");
    EXPECT_EQ(mission->MissionDiscription(), (std::vector<std::string>{"contract4.missionDesc3"}));
    EXPECT_EQ(mission->MissionNumber(), 2);

    auto* authored = game.test.Make<Mission>("A");
    authored->missionName = "own.name";
    authored->missionDescription = {"a", "b"};
    // Both fields are filled already, so Init must keep them and not build keys from 0 and 1.
    authored->Init(0, 1);
    EXPECT_EQ(authored->MissionName(), "own.name");
    EXPECT_EQ(authored->MissionDiscription().size(), 2u);
}

TEST(Contract, BriefingThenMissionThenVictoryAndTheProfileRecordsIt) {
    MissionWorld game;
    Contract* contract = MakeContract(game, game.WriteContract(3, 100, {1, 1}));
    ASSERT_NE(contract, nullptr);
    ASSERT_EQ(contract->missions.size(), 2u);
    EXPECT_FALSE(contract->missions[0]->gameObject()->activeSelf());
    int finished = 0;
    // The callback belongs to the whole contract, not to this mission, which is why it is still
    // uncalled at the end of this test: a second mission remains.
    contract->StartMission(0, [&] { ++finished; });
    EXPECT_TRUE(game.Shows(game.briefing));
    EXPECT_EQ(game.briefing->missionDescription,
              (std::vector<std::string>{"contract3.missionDesc1"}));
    EXPECT_FALSE(contract->missions[0]->gameObject()->activeSelf()) << "inactive during briefing";
    game.ReadBriefing();
    EXPECT_TRUE(contract->missions[0]->gameObject()->activeSelf());
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Mission Mission0 started!"));
    // The template gives this mission a task of one step, so a single call finishes task and
    // mission together.
    contract->CurrentMission()->CurrentTask()->NextStep();
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Mission Mission0 finished as True"));
    EXPECT_TRUE(game.Shows(game.victory));
    // The profile gets its record of the contract as soon as a mission is won, long before the
    // contract is finished.
    ContractData* record = game.profile->GetContractData(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(finished, 0);
}

TEST(Contract, LastMissionWithCompletedScreenFinishesOnlyOnClick) {
    MissionWorld game;
    Contract* contract = MakeContract(game, game.WriteContract(2, 100, {1}));
    int finished = 0;
    // Index 5 is brought down to the last valid one, which is 0 in a contract of one mission.
    contract->StartMission(5, [&] { ++finished; }); // beyond the end: the last mission
    EXPECT_EQ(contract->CurrentMissionIndex(), 0);
    game.ReadBriefing();
    contract->CurrentMission()->CurrentTask()->NextStep();
    EXPECT_TRUE(game.Shows(game.completed));
    EXPECT_NE(game.profile->GetContractData(2), nullptr);
    EXPECT_EQ(finished, 0);
    // The page holds back the end of the contract until it is left. Pressing twice must not report
    // the end twice, since the controller pays the reward from there.
    game.completed->OnMenuClick();
    game.completed->OnMenuClick();
    EXPECT_EQ(finished, 1);
}

TEST(Contract, LastMissionWithoutCompletedScreenFinishesAtOnce) {
    // Without a completed page there is no click to wait for, so the callback has to run within
    // NextStep itself.
    MissionWorld game(false);
    Contract* contract = MakeContract(game, game.WriteContract(2, 100, {1}));
    int finished = 0;
    contract->StartMission(0, [&] { ++finished; });
    game.ReadBriefing();
    contract->CurrentMission()->CurrentTask()->NextStep();
    EXPECT_EQ(finished, 1);
}

TEST(Contract, WithoutMissionsNothingStarts) {
    MissionWorld game;
    // An empty list writes a contract with no children, so StartMission finds nothing to choose
    // from and must stop with an error before it shows a briefing.
    Contract* contract = MakeContract(game, game.WriteContract(2, 100, {}));
    contract->StartMission(0, [] {});
    EXPECT_TRUE(game.test.Logged(LogLevel::Error, "No avaliable missions!"));
    EXPECT_FALSE(game.Shows(game.briefing));
}

TEST(Contract, RecordedFailureOffersAutoCompleteRightAfterTheMissionStarts) {
    MissionWorld game;
    // The failure is recorded before the contract is started, because the offer depends on the
    // profile's count and not on anything that happens in this run.
    game.profile->FailMission(true);
    Contract* contract = MakeContract(game, game.WriteContract(2, 100, {2}));
    contract->StartMission(0, [] {});
    EXPECT_FALSE(game.Shows(game.autoComplete)) << "not during the briefing";
    game.ReadBriefing();
    EXPECT_TRUE(game.Shows(game.autoComplete));
    // The offer lies over a mission that is already under way; it does not hold back the first
    // task.
    EXPECT_TRUE(contract->CurrentMission()->CurrentTask()->IsRunning());
}

TEST(Contract, StartNextMissionReleasesTheFinishedMissionBeforeTheNextBriefing) {
    MissionWorld game;
    Contract* contract = MakeContract(game, game.WriteContract(2, 100, {1, 1}));
    contract->StartMission(0, [] {});
    game.ReadBriefing();
    Mission* first = contract->CurrentMission();
    // WriteContract puts this probe on the same object as the Mission, so it hears of the
    // mission's finish and, later, of its release.
    auto* hook = first->GetComponent<PreparingProbe>();
    first->CurrentTask()->NextStep();
    EXPECT_EQ(hook->finishes, 1);
    contract->StartNextMission();
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Start next mission. Cur index 0; next index: 1"));
    EXPECT_EQ(hook->finishes, 2) << "released again by the next mission";
    // Releasing a mission also resets its task index to -1, meaning no current task.
    EXPECT_EQ(first->currentTaskIndex, -1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(game.Shows(game.briefing));
    // The briefing counts missions from 1, so index 1 is shown as 2.
    EXPECT_EQ(game.briefing->missionNumber, 2);
}

TEST(Contract, FailureIsRecordedAndHiddenMapObjectsReturnWithTheContract) {
    MissionWorld game;
    // The object to hide has to exist before the contract's first frame, which MakeContract runs.
    auto* house = platform::GameObject::Create("House");
    // Written by hand because WriteContract has no way to list disableObjects. "Nowhere" matches
    // no object and must simply be passed over.
    game.test.WriteContent("templates/hiding.json", R"({ "name": "C", "components": [
        { "type": "Contract", "id": 1, "disableObjects": ["House", "Nowhere"] } ],
        "children": [ { "name": "M", "components": [ { "type": "Mission" } ] } ] })");
    Contract* contract =
        MakeContract(game, platform::Resources::LoadTemplate("templates/hiding.json"));
    EXPECT_FALSE(house->activeSelf());
    // Reports the failure directly, without starting the mission, so the record and the offer are
    // seen to come from this call alone.
    contract->OnFinishMission(false);
    EXPECT_EQ(game.profile->failedMissionCount, 1);
    EXPECT_TRUE(game.Shows(game.autoComplete));
    // The contract hid the house, so its destruction has to bring the house back; the step lets
    // the destruction take effect before the check.
    platform::Destroy(contract->gameObject());
    game.test.Step();
    EXPECT_TRUE(house->activeSelf());
}

TEST(MissionController, FirstMissionStartsAfterTwoTenthsAndOneFrame) {
    MissionWorld game;
    game.StartController(game.WriteContract(1, 100, {1}), 0);
    game.test.Step(); // the controller's first frame
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Mission controller started!"));
    int frames = 0;
    // The limit of 100 frames ends the loop when no contract ever appears, and the range check
    // below then fails instead of the test hanging.
    while (!game.controller->CurrentContract() && frames < 100) {
        game.test.Step();
        ++frames;
    }
    // Frames of 0.02 s: the 0.2 s wait, which counts from the first frame, ends about the
    // tenth frame.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    EXPECT_FALSE(game.Shows(game.briefing)) << "the contract's first frame comes first";
    game.test.Step();
    EXPECT_TRUE(game.Shows(game.briefing));
    // The copy is made a child of the controller, so counting the controller's children counts
    // contract copies.
    EXPECT_EQ(game.controller->CurrentContract()->transform()->parent(),
              game.controller->transform());
}

TEST(MissionController, ReplayStartsTheSameMissionOfAFreshCopy) {
    MissionWorld game;
    game.StartController(game.WriteContract(1, 100, {1, 3}), 1);
    game.test.Simulate(0.4f);
    game.ReadBriefing();
    Contract* old = game.controller->CurrentContract();
    Task* task = game.CurrentTask();
    ASSERT_NE(task, nullptr);
    // Uses up one of the three steps, so that a count of 3 after the replay can only come from a
    // new copy and not from the interrupted one.
    task->NextStep();
    // The template places the ExtProbe on the task's first child. It is read before the next
    // frame, while the old copy can still be examined; afterwards the old contract's pointer is
    // compared but not followed.
    auto* ext =
        task->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<ExtProbe>();
    game.controller->FailMission();
    EXPECT_TRUE(game.Shows(game.lose));
    game.controller->ReplayMission();
    EXPECT_EQ(ext->finishes, 1) << "the running task was interrupted";
    // A replay does not repeat the 0.2 s wait: two frames are enough for the fresh copy to show
    // its briefing.
    game.test.Step(2);
    Contract* fresh = game.controller->CurrentContract();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->CurrentMissionIndex(), 1);
    game.ReadBriefing();
    EXPECT_EQ(game.CurrentTask()->currentStepsCount, 3);
    EXPECT_TRUE(game.Shows(game.autoComplete)) << "the failure is still recorded";
}

TEST(MissionController, RewardIsPaidOnTheFirstCompletionOnly) {
    MissionWorld game;
    platform::Template* source = game.WriteContract(1, 250, {1});
    game.StartController(source, 0);
    const int money = game.profile->Money();
    // Both rounds expect the same sum, money + 250: the first pays it, and the second must add
    // nothing. If the second paid too, it would read money + 500.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) game.controller->StartContract(source, 0);
        game.test.Simulate(0.4f);
        game.ReadBriefing();
        game.CurrentTask()->NextStep();
        ASSERT_TRUE(game.Shows(game.completed));
        game.completed->OnMenuClick();
        game.test.Step();
        EXPECT_EQ(game.controller->CurrentContract(), nullptr);
        EXPECT_EQ(game.profile->Money(), money + 250) << round;
    }
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Contract finished for the first time!"));
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Contract finished one again!"));
    ASSERT_NE(game.profile->GetContractData(1), nullptr);
    EXPECT_TRUE(game.profile->GetContractData(1)->finished);
    // Finishing contract 1 creates the record of contract 2, which was not played here.
    ASSERT_NE(game.profile->GetContractData(2), nullptr) << "the next contract is unlocked";
}

// Ends the game before each step of the file writes that pay a contract's reward in turn
// (creating, writing and syncing the new file, replacing the backup, renaming the file into
// place, syncing the folder): the profile on disk then holds either the reward, the finish and
// the next contract's unlock together, or none of them. Paid but unfinished would pay again
// the next time the contract is completed.
TEST(MissionController, RewardAndFinishReachTheFileTogether) {
    // Exit codes that tell the two planned endings apart from a normal exit or a failed child,
    // which the check after waitpid rejects.
    constexpr int ENDED = 3, COMPLETED = 4;
    bool completed = false;
    // Each round gets one step further into the save than the one before. The loop ends when the
    // child outlives the last step, so the number of steps need not be known here.
    for (int endBefore = 0; !completed && endBefore < 100; ++endBefore) {
        SCOPED_TRACE("ended before step " + std::to_string(endBefore));
        MissionWorld game;
        platform::Template* source = game.WriteContract(1, 250, {1});
        game.StartController(source, 0);
        game.test.Simulate(0.4f);
        game.ReadBriefing();
        game.CurrentTask()->NextStep();
        ASSERT_TRUE(game.Shows(game.completed));
        const std::string file = game.data.File("playerProfile.json");
        // Taken while the completed page is still open, when the reward has been announced but not
        // paid.
        const int moneyBefore = game.profile->Money();

        // The child gets its own copy of the whole game, so its click changes nothing in the
        // parent's memory. What the two share is the files on disk, and those are what the parent
        // examines.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            platform::FileSystem::SetFailureHookForTests(
                [&](platform::FileSystem::WriteStep, const std::string&) {
                    // With endBefore at 2, steps 0 and 1 go through and the process ends as step 2
                    // is about to begin. _exit runs no destructors or exit handlers, so the files
                    // stay as they were at that moment.
                    if (step++ == endBefore) ::_exit(ENDED);
                    // False lets the step go ahead: the hook is here to end the process, not to
                    // make a write fail.
                    return false;
                });
            game.completed->OnMenuClick();
            game.test.Step();
            ::_exit(COMPLETED);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_TRUE(WEXITSTATUS(status) == ENDED || WEXITSTATUS(status) == COMPLETED);
        completed = WEXITSTATUS(status) == COMPLETED;

        // The backup, which a lost profile is restored from, obeys the same rule.
        for (const std::string& name : {file, file + ".bak"}) {
            SCOPED_TRACE(name);
            auto saved = PlayerData::FromJson(testing_support::DataFolder::Read(name), nullptr);
            ASSERT_TRUE(saved.has_value());
            // Gives null for a contract with no record, which is a valid state for contract 2 as
            // long as the reward is unpaid.
            auto record = [&](int id) -> const ContractData* {
                for (const ContractData& contract : saved->contracts)
                    if (contract.id == id) return &contract;
                return nullptr;
            };
            ASSERT_NE(record(1), nullptr);
            // The money decides which of the two states was saved, and the finish and the unlock
            // must then agree with it. A sum that is neither the old one nor the old one plus 250
            // fails at once.
            const bool paid = saved->money == moneyBefore + 250;
            EXPECT_TRUE(paid || saved->money == moneyBefore) << saved->money;
            EXPECT_EQ(record(1)->finished, paid);
            EXPECT_EQ(record(2) != nullptr && !record(2)->locked, paid);
            // Once the save has run to its end, the profile itself must hold the payment. The
            // backup is allowed to hold the state before it.
            if (completed && name == file) {
                EXPECT_TRUE(paid);
            }
        }
    }
    // Fails if the limit of 100 rounds ended the loop, as the later steps of the save would then
    // not have been tried.
    EXPECT_TRUE(completed);
}

TEST(MissionController, FailTwiceCountsTwiceAndShowsTheLoseScreenEachTime) {
    MissionWorld game;
    // A null template means no contract is ever made, yet a failure must still be counted and
    // shown.
    game.StartController(nullptr, 0);
    game.test.Simulate(0.4f);
    for (int i = 1; i <= 2; ++i) {
        // Hidden again in each round, so the second check proves that the page was shown anew and
        // was not left over from the first.
        game.gui->HideAllScreens();
        game.controller->FailMission();
        EXPECT_EQ(game.profile->failedMissionCount, i);
        EXPECT_TRUE(game.Shows(game.lose));
    }
    // Without a contract the mission calls do nothing.
    game.controller->StartNextMission();
    game.controller->ForceCompleteMission();
    game.controller->StartLastMission();
    EXPECT_EQ(game.controller->CurrentContract(), nullptr);
}

TEST(MissionController, AcceptingTheOfferClearsTheCounterAndCompletesTheMission) {
    MissionWorld game;
    // The debug switch would skip the advert, so it is turned off before the offer is accepted.
    GameManager::Instance()->SetIsDebug(false);
    game.profile->FailMission(true);
    // The first mission needs two steps and gets none, so its completion comes from the offer. A
    // second mission follows, which is why the victory page appears and not the completed one.
    game.StartController(game.WriteContract(1, 100, {2, 2}), 0);
    game.test.Simulate(0.4f);
    game.ReadBriefing();
    ASSERT_TRUE(game.Shows(game.autoComplete));
    const int ads = MissionWorld::InterstitialsShown();
    game.autoComplete->ShowAdsClick();
    EXPECT_EQ(MissionWorld::InterstitialsShown(), ads + 1);
    EXPECT_EQ(game.profile->failedMissionCount, 0);
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Force complete mission 0"));
    EXPECT_TRUE(game.Shows(game.victory));
    // The event is static and outlives the world, so a listener left behind would be called by
    // adverts of later tests.
    EXPECT_FALSE(ZQAdsManager::InterstitialCompleted.HasSubscribers());
}

// However often the offer's button is pressed while no advert has closed, the mission is
// skipped once; a game without an ads manager skips at once.
TEST(MissionController, TheOfferSkipsOnceHoweverOftenItIsPressedAndWithoutAnAdsManagerAtOnce) {
    for (bool withAds : {true, false}) {
        MissionWorld game;
        GameManager::Instance()->SetIsDebug(false);
        // Removed before the mission starts, so that the offer finds no ads manager when it is
        // pressed.
        if (!withAds) platform::Destroy(game.ads->gameObject());
        game.profile->FailMission(true);
        game.StartController(game.WriteContract(1, 100, {2, 2}), 0);
        game.test.Simulate(0.4f);
        game.ReadBriefing();
        ASSERT_TRUE(game.Shows(game.autoComplete));
        if (withAds) {
            auto* service = dynamic_cast<platform::ScriptedAdsSdk*>(game.ads->sdk());
            // Displays now fail, so no advert opens or closes, and the presses are left waiting
            // for an event that does not come.
            service->displaysSucceed = false;
            game.autoComplete->ShowAdsClick();
            game.autoComplete->ShowAdsClick();
            // The second press must not add a second listener; otherwise the first advert to close
            // would skip twice.
            EXPECT_EQ(ZQAdsManager::InterstitialCompleted.Count(), 1u);
            EXPECT_TRUE(game.Shows(game.autoComplete)) << "no advert has closed yet";
            service->displaysSucceed = true;
            game.autoComplete->ShowAdsClick();
        } else {
            game.autoComplete->ShowAdsClick();
        }
        // Counts the matching log lines, each comparison adding 0 or 1, because a check that the
        // line exists could not tell one skip from two.
        int skips = 0;
        for (const auto& entry : platform::Log::Captured())
            skips += entry.text == "Force complete mission 0";
        EXPECT_EQ(skips, 1) << (withAds ? "with" : "without") << " an ads manager";
        EXPECT_TRUE(game.Shows(game.victory));
        EXPECT_FALSE(ZQAdsManager::InterstitialCompleted.HasSubscribers());
    }
}

TEST(MissionController, TryAgainOnTheOfferPlaysTheMissionAndTheOfferComesBackAfterTheNextFailure) {
    MissionWorld game;
    game.profile->FailMission(true);
    game.StartController(game.WriteContract(1, 100, {2}), 0);
    game.test.Simulate(0.4f);
    game.ReadBriefing();
    ASSERT_TRUE(game.Shows(game.autoComplete));

    // Declining starts the mission again from its briefing, and for that one start the recorded
    // failure must not bring the offer back.
    game.autoComplete->TryAgain();
    game.test.Step(2);
    ASSERT_TRUE(game.Shows(game.briefing));
    game.ReadBriefing();
    EXPECT_FALSE(game.Shows(game.autoComplete)) << "the player chose to play, not to skip";
    ASSERT_NE(game.CurrentTask(), nullptr);
    EXPECT_TRUE(game.CurrentTask()->IsRunning());
    EXPECT_EQ(game.profile->failedMissionCount, 1) << "declining the offer clears nothing";

    // A later replay from the lose screen is an ordinary start: the offer is there again.
    game.controller->FailMission();
    // This replay comes from the lose page, so the exception made for declining must be used up by
    // now.
    game.lose->TryAgainClick();
    game.test.Step(2);
    game.ReadBriefing();
    EXPECT_TRUE(game.Shows(game.autoComplete));
}

TEST(MissionController, TwoReplaysWithinOneFrameStartTheSameMissionOnce) {
    MissionWorld game;
    // With three missions a wrong start at the last one would show as index 2, clearly apart from
    // the expected 0.
    game.StartController(game.WriteContract(1, 100, {1, 1, 1}), 0);
    game.test.Simulate(0.4f);
    game.ReadBriefing();
    game.controller->FailMission();
    game.lose->TryAgainClick();
    game.lose->TryAgainClick(); // before the fresh copy has started its mission
    game.test.Step(2);
    Contract* fresh = game.controller->CurrentContract();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CurrentMissionIndex(), 0) << "not the contract's last mission";
    EXPECT_EQ(game.briefing->missionNumber, 1);
    // One copy only: the second press made none of its own.
    EXPECT_EQ(game.controller->transform()->childCount(), 1);
}

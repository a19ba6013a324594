/*
 * Checks the pages a player meets during a mission (briefing, step counter, pause, victory, lose,
 * skip offer, contract completed) by calling their click methods directly and reading back texts,
 * visibility, log lines and advert counts. Each test builds its own MissionWorld, starts a mission
 * either from hand-made objects through RunOwnMission or from a written template through
 * StartController, and then simulates past the start delay. Localization and config content is
 * written before the page that reads it is shown. The debug flags, the time scale and the advert
 * log outlive a single call, so tests set the flags they depend on and compare advert counts as
 * differences.
 */
#include "MissionWorld.h"

#include "cameras/CameraOrbit.h"
#include "frame/GameManager.h"
#include "missions/Contract.h"
#include "missions/Mission.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/io/Application.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "screens/PauseButton.h"
#include "screens/ScreenPause.h"
#include "screens/menus/MenuRules.h"
#include "screens/settings/FocusPause.h"
#include "services/LocalizationService.h"
#include "services/ZQAdsManager.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::LogLevel;
using testing_support::MissionWorld;

namespace {

// InterstitialsShown gives a running total, or -1 when no scripted ads service is there, so tests
// take a reading first and compare later ones with it.
int Ads() { return MissionWorld::InterstitialsShown(); }

// A controller holding a contract of its own (no template) whose single mission has the
// given vehicle type, started and past its briefing.
Mission* RunOwnMission(MissionWorld& game, CarType type, std::vector<std::string> keys) {
    // The null template leaves the controller without a contract of its own making; the Contract
    // built below is parented to the controller instead, and the Mission to that contract.
    game.controller = game.StartController(nullptr, 0);
    auto* contract = game.test.Make<Contract>("Contract", game.controller->transform());
    auto* mission = game.test.Make<Mission>("M", contract->transform());
    mission->carType = type;
    mission->missionDescription = std::move(keys);
    game.test.Make<ProbeTask>("T", mission->transform())->stepsCount = 2;
    // The controller waits 0.2 s before it starts a mission, so 0.3 s (about fifteen frames of
    // 0.02 s) gets past the wait. Tests that need the first task running call ReadBriefing after
    // this.
    game.test.Simulate(0.3f);
    return mission;
}

} // namespace

TEST(ScreenMissionText, ThreeSlidesThenTheContinuationOnceAndAnAdvertOnlyWithAVehicle) {
    // A fresh world per vehicle type keeps slides, log and advert count of one round out of the
    // other.
    for (CarType type : {CarType::None, CarType::Excavator}) {
        MissionWorld game;
        Mission* mission = RunOwnMission(game, type, {"a", "b", "c"});
        ASSERT_EQ(game.controller->CurrentMission(), mission);
        int read = 0;
        const int ads = Ads();
        // Calling InitText directly replaces the mission's own slides and continuation, so the
        // test can count how often the continuation runs.
        game.briefing->InitText(1, {"k0", "k1", "k2"}, [&] { ++read; });
        EXPECT_EQ(game.briefing->currentSlide, 0);
        EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Set text of currentSlide: 0"));
        game.briefing->SetNextSlide();
        game.briefing->SetNextSlide();
        EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Set text of currentSlide: 2"));
        EXPECT_EQ(read, 0);
        // Slide 2 is the last of three, so this press runs off the end and calls the continuation.
        // The press after it finds nothing left to continue and must not raise the count to 2.
        game.briefing->SetNextSlide();
        game.briefing->SetNextSlide();
        EXPECT_EQ(read, 1);
        EXPECT_EQ(Ads(), ads + (type == CarType::None ? 0 : 1));
        EXPECT_FALSE(game.briefing->gameObject()->activeSelf()) << "all screens hidden";
    }
}

// UpdateText takes the steps needed and then the steps still left, and the text shows needed minus
// left: (5, 3) reads "2 / 5". A task of a single step has nothing worth counting, so its page
// stays hidden.
TEST(ScreenInfo, HiddenForOneStepAndCountsDoneOfNeeded) {
    MissionWorld game;
    game.info->UpdateText(1, 1);
    EXPECT_FALSE(game.info->gameObject()->activeSelf());
    game.info->UpdateText(4, 4);
    EXPECT_TRUE(game.info->gameObject()->activeSelf());
    EXPECT_EQ(game.infoText->text, "0 / 4");
    game.info->UpdateText(5, 3);
    EXPECT_EQ(game.infoText->text, "2 / 5");
}

TEST(ScreenInfo, EachCountedStepPulsesOnceAndTellsItsListeners) {
    // The pulse and its event (the counted-load sound) belong to a load the player delivered;
    // showing a fresh task's count, or the same count again, is no load.
    MissionWorld game;
    int counted = 0;
    game.info->stepCountedEvents.AddListener([&counted] { ++counted; });
    // The first count shown for a task has all three steps left, so nothing has been delivered
    // yet.
    game.info->UpdateText(3, 3);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(game.info->PulseLeft(), 0);
    // Steps left fall from 3 to 2 while the total stays 3, which is what counts as a delivered
    // load.
    game.info->UpdateText(3, 2);
    EXPECT_EQ(counted, 1);
    // Read with no frame in between: the pulse enlarges the page at once and then shrinks back
    // over PULSE_TIME.
    EXPECT_GT(game.info->transform()->localScale().x, 1.2f);
    game.info->UpdateText(3, 2);
    EXPECT_EQ(counted, 1);
    // The extra 0.1 s makes sure that the last frame of the pulse has passed, so the scale must be
    // back at exactly 1.
    game.test.Simulate(ScreenInfo::PULSE_TIME + 0.1f);
    EXPECT_EQ(game.info->PulseLeft(), 0);
    EXPECT_FLOAT_EQ(game.info->transform()->localScale().x, 1);
    // Steps left rise from 2 to 4 here, so a change of the number alone must not pulse.
    game.info->UpdateText(4, 4); // the next task
    EXPECT_EQ(counted, 1);
}

TEST(InMissionScreens, MenuButtonsShowAnAdvertWhereTheyShould) {
    MissionWorld game;
    RunOwnMission(game, CarType::None, {});
    auto* pause = game.AddScreen<ScreenPause>("Pause");
    const int before = Ads();
    // The victory page depends on the mission's vehicle, and CarType::None gives no advert. The
    // three clicks that follow show one each with the same vehicle-less mission, hence before + 3.
    game.victory->OnMenuClick();
    EXPECT_EQ(Ads(), before) << "victory of a mission without a vehicle";
    game.lose->OnMenuClick();
    pause->OnMenuClick();
    game.completed->OnMenuClick();
    EXPECT_EQ(Ads(), before + 3);
}

TEST(ScreenPause, KeepsItsTextWithoutKeysAndHidesDebugButtonsOutsideDebugBuilds) {
    MissionWorld game;
    // The debug flag is static and is read when the page is shown and when its debug methods run,
    // so it has to be off before both and is reset at the end for the tests that follow.
    platform::Application::SetDebugBuild(false);
    Mission* mission = RunOwnMission(game, CarType::None, {});
    mission->missionDescription.clear(); // Init gave it one; a mission without any
    auto* pause = game.AddScreen<ScreenPause>("Pause");
    pause->missionText = game.test.Make<platform::Text>("PauseText");
    pause->missionText->text = "authored";
    pause->debugButtonNext = game.test.Make<platform::Button>("Next");
    pause->debugButtonLast = game.test.Make<platform::Button>("Last");
    // The world's GUI controller was picked up before this page existed, so a page made later is
    // handed over by hand before anything can show it.
    game.gui->AddScreen(pause);
    auto* button = game.test.Make<PauseButton>("PauseButton");
    button->Click();
    EXPECT_TRUE(game.Shows(pause));
    EXPECT_EQ(pause->missionText->text, "authored");
    EXPECT_FALSE(pause->debugButtonNext->gameObject()->activeSelf());
    EXPECT_FALSE(pause->debugButtonLast->gameObject()->activeSelf());
    // Hiding the buttons is not enough: the methods behind them must refuse as well, which the
    // missing log line shows.
    pause->DebugNextMission();
    pause->DebugLastMission();
    EXPECT_FALSE(game.test.Logged(LogLevel::Info, "Force complete mission 0"));
    pause->OnResumeClick();
    platform::Application::ResetForTests();
}

TEST(ScreenPause, NamesTheMissionAsTheBriefingDoes) {
    MissionWorld game;
    game.test.WriteContent("Localization/English.txt", "Key,English\nmissionNameText,Mission\n");
    // The language is chosen after its table is written, and before the briefing and the pause
    // page build their captions.
    ZQ::Localization::LocalizationService::Instance()->SetLocalization("English");
    game.briefing->missionCaptionText = game.test.Make<platform::Text>("Caption");
    auto* pause = game.AddScreen<ScreenPause>("Pause");
    pause->missionName = game.test.Make<platform::Text>("PauseName");
    game.gui->AddScreen(pause);
    // Starts at index 1, the second of two missions. Both pages add one to the index, which gives
    // "Mission 2".
    game.StartController(game.WriteContract(1, 100, {1, 1}), 1);
    game.test.Simulate(0.4f);
    ASSERT_TRUE(game.Shows(game.briefing));
    EXPECT_EQ(game.briefing->missionCaptionText->text, "Mission 2");
    game.ReadBriefing();
    game.gui->showScreen<ScreenPause>();
    EXPECT_EQ(pause->missionName->text, "Mission 2") << "the second mission, counted from 1";
}

TEST(ScreenAutoComplete, DebugSwitchSkipsWithoutAnAdvert) {
    MissionWorld game;
    // With the debug switch on, ShowAdsClick completes the mission without going through the ads
    // manager. Tests that expect the advert switch it off themselves.
    GameManager::Instance()->SetIsDebug(true);
    game.profile->FailMission(true);
    RunOwnMission(game, CarType::Excavator, {"a"});
    game.ReadBriefing();
    // Read after the briefing, because finishing the briefing of a mission with a vehicle shows an
    // advert of its own, which must not be mixed up with the click below.
    const int before = Ads();
    game.autoComplete->ShowAdsClick();
    EXPECT_EQ(Ads(), before);
    EXPECT_EQ(game.profile->failedMissionCount, 0);
    EXPECT_TRUE(game.test.Logged(LogLevel::Info, "Force complete mission 0"));
}

TEST(Mission, TheDiggingMachineLetsTheOrbitCameraBackOffTo250) {
    for (CarType type : {CarType::Excavator, CarType::KruppDiggingMachine}) {
        MissionWorld game;
        auto* camera = game.test.Make<platform::Camera>("Main Camera");
        camera->gameObject()->tag = "MainCamera";
        // The orbit is in place before the mission starts and is read once the briefing is over:
        // 250 for the digging machine, 50 for the excavator.
        auto* orbit = camera->gameObject()->AddComponent<CameraOrbit>();
        RunOwnMission(game, type, {"a"});
        game.ReadBriefing();
        EXPECT_EQ(orbit->maxDist, type == CarType::KruppDiggingMachine ? 250.0f : 50.0f);
    }
}

TEST(ScreenPause, ShowsTheTextOfTheTaskNowRunning) {
    MissionWorld game;
    game.test.WriteContent("Localization/English.txt",
                           "Key,English\nmissionNameText,Mission\npage1,Drive to the pit\n"
                           "page2,Dig three loads\nown,Tip the load\n");
    ZQ::Localization::LocalizationService::Instance()->SetLocalization("English");
    auto* pause = game.AddScreen<ScreenPause>("Pause");
    pause->missionText = game.test.Make<platform::Text>("PauseText");
    game.gui->AddScreen(pause);
    game.controller = game.StartController(nullptr, 0);
    auto* contract = game.test.Make<Contract>("Contract", game.controller->transform());
    auto* mission = game.test.Make<Mission>("M", contract->transform());
    mission->missionDescription = {"page1", "page2"};
    // A task per briefing page, one with its own text, and one more than there are pages.
    const char* expected[] = {"Drive to the pit", "Dig three loads", "Tip the load",
                              "Drive to the pit"};
    // Tasks 0 and 1 take the pages with their own index. Task 2 has a description, which wins over
    // the pages. Task 3 has neither, as there are just two pages, and falls back to the first one.
    for (int i = 0; i < 4; ++i) {
        auto* task = game.test.Make<ProbeTask>("T" + std::to_string(i), mission->transform());
        task->stepsCount = 1;
        if (i == 2) task->description = "own";
    }
    game.test.Simulate(0.3f);
    game.ReadBriefing();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(mission->currentTaskIndex, i);
        // The page is closed and shown anew for each task, so each check reads the text as it was
        // filled for that showing.
        game.gui->showScreen<ScreenPause>();
        EXPECT_EQ(pause->missionText->text, expected[i]);
        pause->OnResumeClick();
        // One step is all a task needs here, so this finishes task i and makes i + 1 current for
        // the next round.
        game.CurrentTask()->NextStep();
    }
}

TEST(ScreenContractCompleted, TellsTheRewardTheMoneyAfterItAndWhatItOpens) {
    // An empty unlocked text stands for a line that must be hidden, not just blank.
    struct Case {
        const char* name;
        int id;
        bool finishedBefore;
        const char *reward, *money, *unlocked;
    } cases[] = {
        {"first time, a contract follows", 1, false, "Reward: 150 000", "Money: 151 000",
         "Unlocked: 2 (Foundations)"},
        {"first time, the last contract", 2, false, "Reward: 150 000", "Money: 151 000",
         "All open"},
        {"finished before", 1, true, "Paid before", "Money: 1 000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld game;
        game.test.WriteContent("Localization/English.txt",
                               "Key,English\ncontract.reward,Reward: {0}\n"
                               "contract.rewardPaidBefore,Paid before\n"
                               "contract.money,Money: {0}\ncontract.unlocked,Unlocked: {0} ({1})\n"
                               "contract.allDone,All open\ncontract.2,Foundations\n");
        ZQ::Localization::LocalizationService::Instance()->SetLocalization("English");
        // Two contracts are listed, so contract 2 follows contract 1 and nothing follows contract
        // 2. That decides between the "Unlocked" and the "All open" line.
        game.test.WriteContent("config/contracts.json", R"({ "contracts": [
          { "id": 1, "contractName": "contract.1" }, { "id": 2, "contractName": "contract.2" } ] })");
        for (auto* field :
             {&game.completed->rewardText, &game.completed->moneyText, &game.completed->unlockText})
            *field = game.test.Make<platform::Text>("Line", game.completed->transform());
        // The starting 1 000 plus the reward of 150 000 gives the 151 000 expected on a first
        // completion; a contract finished earlier leaves it at 1 000.
        game.profile->SetMoney(1000, false);
        if (c.finishedBefore) game.profile->FinishContract(c.id, false);

        game.StartController(game.WriteContract(c.id, 150000, {1}), 0);
        // Loaded after the last content write, which empties the cache.
        game.completed->contractsConfig =
            platform::Resources::Load<ContractsConfig>("config/contracts.json");
        ASSERT_TRUE(game.completed->contractsConfig);
        game.test.Simulate(0.4f);
        game.ReadBriefing();
        // The single mission has a single step, so one call finishes the whole contract and brings
        // up the completed page.
        game.CurrentTask()->NextStep();
        ASSERT_TRUE(game.Shows(game.completed));
        EXPECT_EQ(game.completed->rewardText->text, c.reward);
        EXPECT_EQ(game.completed->moneyText->text, c.money);
        EXPECT_EQ(game.completed->unlockText->text, c.unlocked);
        EXPECT_EQ(game.completed->unlockText->gameObject()->activeSelf(), *c.unlocked != '\0');

        // Leaving pays what the screen said.
        game.completed->OnMenuClick();
        game.test.Step();
        // "Money: " is seven characters long, so substr(7) leaves the bare amount, for example
        // "151 000". The page announces this sum before it is paid; the click is what brings the
        // profile up to it.
        EXPECT_EQ(MoneyText(game.profile->Money()), std::string(c.money).substr(7));
    }
}

// Leaving the window in a mission shows the pause page (so the player comes back to a paused
// game and resumes by choice); a page that already pauses is left as it is, and with no
// mission running nothing is shown.
TEST(ScreenPause, LeavingTheWindowInAMissionShowsThePausePage) {
    MissionWorld game;
    auto* pause = game.AddScreen<ScreenPause>("Pause");
    pause->screenPauseGame = true;
    game.gui->AddScreen(pause);
    // Called before any mission exists: the page is registered and ready, so only the missing
    // mission keeps it hidden.
    PauseMissionForFocusLoss();
    EXPECT_FALSE(game.Shows(pause)) << "no mission runs";

    RunOwnMission(game, CarType::None, {});
    game.ReadBriefing();
    PauseMissionForFocusLoss();
    EXPECT_TRUE(game.Shows(pause));
    // The time scale is global. MissionWorld sets it to 1 when built and when destroyed, so a
    // paused game does not carry over into the next test.
    EXPECT_EQ(platform::Time::timeScale(), 0);
    // Marks the victory page as one that pauses, so the next loss of focus must leave it showing
    // instead of putting the pause page in its place.
    game.victory->screenPauseGame = true;
    game.gui->showScreen(game.victory);
    PauseMissionForFocusLoss();
    EXPECT_TRUE(game.Shows(game.victory)) << "a pausing page stays";
    game.gui->HideAllScreens();
    pause->OnResumeClick();
}

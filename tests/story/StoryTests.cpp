// The story in the menu scene: which step reacts to which event, its condition, its dialog,
// its rewards, and where it resumes after the game was closed.
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/io/Application.h"
#include "platform/io/FileSystem.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "story/StoryController.h"
#include "story/StoryUI.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Construction;
using platform::FileSystem;
using platform::LogLevel;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

// Step 0 greets at the start screen, step 1 is silent and pays 100 right after it, step 2
// waits for contract 1 on the contract list and pays the reward with an offer, step 3 is
// the last line in the shop.
const char* kScene = R"({ "objects": [
  { "name": "GUI", "components": [ { "type": "GUIController", "screens": ["#dialog"] } ] },
  { "name": "Dialog", "id": "dialog", "active": false, "components": [ { "type": "StoryUI",
      "canvases": ["#dialog"], "text": "#line", "npcImage": "#portrait", "npcName": "#speaker",
      "storyNpc": [ { "npc": "First", "image": "textures/story/foreman.png",
                      "nameKey": "story.name.first" },
                    { "npc": "Second", "image": "textures/story/investor.png" } ] } ],
    "children": [ { "name": "Line", "id": "line", "components": [ { "type": "Text" } ] },
                  { "name": "Portrait", "id": "portrait", "components": [ { "type": "Image" } ] },
                  { "name": "Speaker", "id": "speaker", "components": [ { "type": "Text" } ] } ] },
  { "name": "Story", "components": [ { "type": "StoryController" } ], "children": [
    { "name": "Welcome", "components": [ { "type": "StoryStep", "storyEvent": "ShowStartScreen",
        "storyNpc": "First", "npcMessage": "story.welcome" } ] },
    { "name": "Tip", "components": [ { "type": "StoryStep", "storyEvent": "StoryDialogEnd",
        "storyNpc": "None" }, { "type": "ChangeMoneyAction", "money": 100 } ] },
    { "name": "Reward", "components": [ { "type": "StoryStep", "storyEvent": "ContractsOpened",
        "storyNpc": "Second", "npcMessage": "story.reward" },
      { "type": "ContractFinishedCondition", "contractId": 1 },
      { "type": "ChangeMoneyAction", "money": 200000 },
      { "type": "CarUnlockAction", "unlockCars": ["Roller", "Belaz"] } ] },
    { "name": "Shop", "components": [ { "type": "StoryStep", "storyEvent": "ShopOpened",
        "storyNpc": "First", "npcMessage": "story.shop" } ] } ] } ] })";

const int kStartMoney = 1200000;

/// One run of the game on a data folder that outlives it.
struct GameRun {
    TestWorld test;
    PlayerProfile* profile = nullptr;

    explicit GameRun(bool debug = false) {
        platform::Application::SetSystemLanguage("English");
        test.WriteContent("Localization/English.txt",
                          "Key,English\nstory.welcome,Welcome to the yard\n"
                          "story.reward,Well done\nstory.shop,Buy what you need\n"
                          "story.name.first,Foreman\n");
        test.WriteContent("scenes/storytest.json", kScene);
        GameManager::Instance()->SetIsDebug(debug);
        profile = PlayerProfile::Activate();
        test.Step();
        EXPECT_TRUE(test.world().LoadSceneNow("storytest"));
        test.Step();
    }
    ~GameRun() { GameManager::Instance()->SetIsDebug(false); }

    static StoryUI* Dialog() {
        for (const auto& object : platform::World::Current().objects())
            if (object && object->name == "Dialog") return object->GetComponent<StoryUI>();
        return nullptr;
    }
    static bool DialogShown() { return Dialog()->gameObject()->activeSelf(); }
    static std::string Line() { return Dialog()->text->text; }
    /// Raises the event and lets the frame after it run (where a finished step's follower
    /// hears of the end of the dialog).
    void Raise(StoryEvent event) {
        StoryController::Raise(event);
        test.Step(2);
    }
    void Tap() {
        Dialog()->Click();
        test.Step(2);
    }
};

} // namespace

TEST(Story, TheDueStepAnswersOnlyItsEventAndChainsToTheNext) {
    DataFolder data;
    GameRun run;
    run.Raise(StoryEvent::ContractsOpened); // step 0 waits for the start screen
    EXPECT_FALSE(GameRun::DialogShown());
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 0);

    run.Raise(StoryEvent::ShowStartScreen);
    ASSERT_TRUE(GameRun::DialogShown());
    EXPECT_EQ(GameRun::Line(), "Welcome to the yard");
    EXPECT_EQ(GameRun::Dialog()->npcImage->sprite, "textures/story/foreman.png");
    EXPECT_EQ(GameRun::Dialog()->npcName->text, "Foreman");
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Raise story event: ShowStartScreen"));
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 0); // not before the tap

    // The tap ends step 0; the silent step 1 runs on the next frame and pays without a dialog.
    run.Tap();
    EXPECT_FALSE(GameRun::DialogShown());
    EXPECT_EQ(run.profile->Money(), kStartMoney + 100);
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 2);
}

TEST(Story, AStepWaitsForItsConditionAndPaysOnceInOneSave) {
    DataFolder data;
    GameRun run;
    run.profile->SetHistoryStep(2, true);
    run.profile->UnlockContract(1, true); // a record, but not finished
    run.Raise(StoryEvent::ContractsOpened);
    EXPECT_FALSE(GameRun::DialogShown());

    run.profile->FinishContract(1, true);
    run.Raise(StoryEvent::ShopOpened); // not its event: stays due
    EXPECT_FALSE(GameRun::DialogShown());
    run.Raise(StoryEvent::ContractsOpened);
    ASSERT_TRUE(GameRun::DialogShown());
    EXPECT_EQ(GameRun::Dialog()->npcImage->sprite, "textures/story/investor.png");
    EXPECT_EQ(GameRun::Dialog()->npcName->text, ""); // this speaker has no name label

    int saves = 0;
    FileSystem::SetFailureHookForTests([&](FileSystem::WriteStep step, const std::string& path) {
        if (step == FileSystem::WriteStep::Rename &&
            path.ends_with("/" + PlayerProfile::DATA_FILE_NAME))
            ++saves;
        return false;
    });
    run.Tap();
    FileSystem::SetFailureHookForTests(nullptr);
    EXPECT_EQ(saves, 1); // the reward, the offers and the next position together
    EXPECT_EQ(run.profile->Money(), kStartMoney + 200000);
    EXPECT_FALSE(run.profile->IsCarLocked("Roller"));
    EXPECT_FALSE(run.profile->IsCarLocked("Belaz"));
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 3);
}

TEST(Story, AGameClosedDuringARewardDialogPaysItOnceAfterTheRestart) {
    DataFolder data;
    {
        GameRun run;
        run.profile->SetHistoryStep(2, true);
        run.profile->FinishContract(1, true);
        run.Raise(StoryEvent::ContractsOpened);
        ASSERT_TRUE(GameRun::DialogShown());
    } // closed without the tap
    {
        GameRun run;
        EXPECT_EQ(run.profile->Money(), kStartMoney);
        EXPECT_EQ(run.profile->CurrentHistoryStepId(), 2);
        run.Raise(StoryEvent::ContractsOpened);
        ASSERT_TRUE(GameRun::DialogShown());
        EXPECT_EQ(GameRun::Line(), "Well done");
        run.Tap();
        EXPECT_EQ(run.profile->Money(), kStartMoney + 200000);
    }
    GameRun run; // once paid, never again
    EXPECT_EQ(run.profile->Money(), kStartMoney + 200000);
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 3);
    run.Raise(StoryEvent::ContractsOpened);
    EXPECT_FALSE(GameRun::DialogShown());
}

TEST(Story, TheLastStepFinishesTheStoryForGood) {
    DataFolder data;
    {
        GameRun run;
        run.profile->SetHistoryStep(3, true);
        run.Raise(StoryEvent::ShopOpened);
        run.Tap();
        EXPECT_TRUE(run.profile->IsStoryFinished());
        EXPECT_EQ(run.profile->CurrentHistoryStepId(), 3);
    }
    GameRun run;
    EXPECT_TRUE(run.profile->IsStoryFinished());
    run.profile->SetHistoryStep(0, false);
    run.Raise(StoryEvent::ShowStartScreen);
    EXPECT_FALSE(GameRun::DialogShown());
    EXPECT_FALSE(TestWorld::Logged(LogLevel::Info, "Raise story event: ShowStartScreen"));
}

TEST(Story, DebugAndAPositionBeyondTheStepsIgnoreEveryEvent) {
    {
        DataFolder data;
        GameRun run(true);
        run.Raise(StoryEvent::ShowStartScreen);
        EXPECT_FALSE(GameRun::DialogShown());
        EXPECT_FALSE(TestWorld::Logged(LogLevel::Info, "Raise story event: ShowStartScreen"));
    }
    DataFolder data;
    GameRun run;
    run.profile->SetHistoryStep(7, true);
    for (StoryEvent event : {StoryEvent::ShowStartScreen, StoryEvent::StoryDialogEnd,
                             StoryEvent::ContractsOpened, StoryEvent::ShopOpened})
        run.Raise(event);
    EXPECT_FALSE(GameRun::DialogShown());
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 7);
    EXPECT_FALSE(run.profile->IsStoryFinished());
}

TEST(Story, ALineCutByARestartIsShownAgainAtTheNextStart) {
    DataFolder data;
    {
        GameRun run;
        run.profile->SetHistoryStep(1, true); // closed between the greeting and its follow-up
    }
    // Step 1 here is silent and follows the greeting: it runs at the start, unasked.
    GameRun run;
    run.test.Step(2);
    EXPECT_EQ(run.profile->Money(), kStartMoney + 100);
    EXPECT_EQ(run.profile->CurrentHistoryStepId(), 2);
}

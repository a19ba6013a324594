/*
 * Checks how the game manager and the profile come to life, and how the main menu and the debug
 * panel behave on top of them. Most tests write a small scene whose creator component carries the
 * manager's switches, load it and then step frame by frame, because the start-up is spread over
 * several frames. The build kind and the system language are set through Application, outside the
 * scene, so each has to be set before the object that reads it starts.
 */
#include "frame/GameManager.h"
#include "frame/GameManagerCreator.h"
#include "frame/MainMenu.h"
#include "frame/TestStuff.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "story/StoryController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::LogLevel;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

// A printf pattern filled by SceneText: scene name, the two switches as JSON words, then further
// objects. Those follow the creator inside the array, so they must begin with a comma.
const char* const kSceneWithCreator = R"({ "name": "%s", "objects": [
  { "name": "Creator", "components": [
    { "type": "GameManagerCreator", "isDebug": %s, "isLockLevels": %s } ] } %s ] })";

std::string SceneText(const char* name, bool isDebug, bool isLockLevels, const char* more = "") {
    // snprintf cuts off whatever exceeds 1023 characters, which would leave broken JSON, so `more`
    // has to stay short.
    char text[1024];
    std::snprintf(text, sizeof text, kSceneWithCreator, name, isDebug ? "true" : "false",
                  isLockLevels ? "true" : "false", more);
    return text;
}

} // namespace

TEST(GameManager, StartUpCreatesTheManagerThenTheProfile) {
    DataFolder data;
    TestWorld test;
    // Debug on and levels unlocked is the opposite of what a release build sets, so the checks
    // below tell which of the two was applied last.
    test.WriteContent("scenes/first.json", SceneText("first", true, false));
    ASSERT_TRUE(test.world().LoadSceneNow("first"));
    ASSERT_TRUE(GameManager::IsAwake());
    // The creator's values are copied after the manager's release-build rule, so they stay.
    EXPECT_FALSE(platform::Application::isDebugBuild());
    EXPECT_TRUE(GameManager::Instance()->IsDebug());
    EXPECT_FALSE(GameManager::Instance()->IsLockLevels());
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Game manager awake!"));
    EXPECT_FALSE(PlayerProfile::IsAwake());

    test.Step(); // the manager's first frame brings the profile; the profile's loads it
    ASSERT_TRUE(PlayerProfile::IsAwake());
    test.Step();
    EXPECT_TRUE(DataFolder::Read(data.File("playerProfile.json")).find("\"money\": 1200000") !=
                std::string::npos);

    // Another scene with another creator leaves the manager, its switches and the profile.
    GameManager* manager = GameManager::Instance();
    PlayerProfile* profile = PlayerProfile::Instance();
    // The switches are the reverse of the first scene's. If the second creator overwrote the
    // manager, both checks on them below would fail.
    test.WriteContent("scenes/second.json", SceneText("second", false, true));
    ASSERT_TRUE(test.world().LoadSceneNow("second"));
    test.Step();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(PlayerProfile::Instance(), profile);
    EXPECT_TRUE(manager->IsDebug());
    EXPECT_FALSE(manager->IsLockLevels());
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Error), 0);
}

TEST(GameManager, ReleaseBuildTurnsDebugOffAndLocksLevels) {
    DataFolder data;
    for (bool debugBuild : {false, true}) {
        TestWorld test;
        // Set before the first Instance call, because the manager takes its switches from the
        // build kind when it is created. No scene is loaded, so no creator changes them
        // afterwards.
        platform::Application::SetDebugBuild(debugBuild);
        GameManager* manager = GameManager::Instance();
        EXPECT_EQ(manager->IsDebug(), debugBuild);
        EXPECT_EQ(manager->IsLockLevels(), !debugBuild);
    }
}

TEST(MainMenu, ShowStartScreenOnceOneFrameAfterEachOpening) {
    DataFolder data;
    TestWorld test;
    int raised = 0;
    // The handler refers to locals of this test, so it is removed again at the end.
    int id = StoryController::raised().Add([&](StoryEvent event) {
        const std::string name = StoryEventName(event);
        EXPECT_EQ(name, "ShowStartScreen");
        ++raised;
    });
    test.WriteContent(
        "scenes/menu.json",
        SceneText("menu", false, true,
                  R"(, { "name": "MainMenu", "components": [ { "type": "MainMenu" } ] })"));
    test.WriteContent("scenes/game.json", SceneText("game", false, true));
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(test.world().LoadSceneNow("menu"));
        test.Step(); // MainMenu's first frame
        // On the second opening the count is still 1 after the first frame, becomes 2 after the
        // next one and stays 2 through ten more.
        EXPECT_EQ(raised, opening - 1);
        test.Step();
        EXPECT_EQ(raised, opening);
        test.Step(10);
        EXPECT_EQ(raised, opening);
        // Moving to another scene closes the menu, so the next pass is a real second opening.
        ASSERT_TRUE(test.world().LoadSceneNow("game"));
        test.Step(3);
    }
    StoryController::raised().Remove(id);
}

TEST(MainMenu, TellsOnceThatAnUnreadableProfileWasKeptAside) {
    DataFolder data;
    // Written before any scene loads, so the profile's first load meets text that isn't JSON.
    DataFolder::Write(data.File("playerProfile.json"), "not json");
    TestWorld test;
    // A language file, so that the only warning is the profile's.
    platform::Application::SetSystemLanguage("English");
    test.WriteContent("Localization/English.txt", "Key,Text\nhello,Hello\n");
    test.WriteContent(
        "scenes/menu.json",
        SceneText("menu", false, true,
                  R"(, { "name": "MainMenu", "components": [ { "type": "MainMenu" } ] })"));
    ASSERT_TRUE(test.world().LoadSceneNow("menu"));
    test.Step(3);
    int warnings = platform::Log::CountCaptured(LogLevel::Warning);
    EXPECT_EQ(warnings, 1);
    // The second opening must not add a warning: the total stays at the one counted before.
    ASSERT_TRUE(test.world().LoadSceneNow("menu"));
    test.Step(3);
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), warnings);
    platform::Application::SetSystemLanguage("");
}

TEST(TestStuff, SpeedButtonsAndReleaseBuild) {
    DataFolder data;
    TestWorld test;
    platform::Application::SetDebugBuild(true);
    TestStuff* panel = test.Make<TestStuff>("Debug");
    test.Step();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // TimeSet1 comes last so that the time scale is back to normal when the loop ends. These
    // scales are exact in binary, so comparing the floats with == is sound.
    const std::pair<void (TestStuff::*)(), float> buttons[] = {{&TestStuff::TimeSet05, 0.5f},
                                                               {&TestStuff::TimeSet2, 2.0f},
                                                               {&TestStuff::TimeSet4, 4.0f},
                                                               {&TestStuff::TimeSet1, 1.0f}};
    for (auto [button, scale] : buttons) {
        (panel->*button)();
        EXPECT_EQ(platform::Time::timeScale(), scale);
    }
    platform::Application::SetDebugBuild(false);
    // A new panel is needed, since the panel's first frame is where a release build hides it.
    TestStuff* hidden = test.Make<TestStuff>("Debug2");
    test.Step();
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

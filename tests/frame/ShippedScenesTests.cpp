// The menu and game scenes as shipped: they load, start the game frame and the menu's start
// screen leads on.
#include "frame/GameManager.h"
#include "gui/GUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/input/BackAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "story/StoryController.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using testing_support::DataFolder;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

TEST(ShippedScenes, MenuShowsTheTitleAndTheStartButtonLeadsOn) {
    DataFolder data;
    // The language is set before the menu loads, as the title is compared as displayed text.
    platform::Application::SetSystemLanguage("English");
    TestWorld test;
    UseShippedContent();
    int shown = 0;
    // Counts story events of every kind, so the check for 1 also rules out any unexpected extra
    // event in the first three frames.
    int id = StoryController::raised().Add([&](StoryEvent) { ++shown; });
    ASSERT_TRUE(test.world().LoadSceneNow("menu"));
    test.Step(3);
    // The handler refers to a local counter, so it is removed as soon as the counting is done.
    StoryController::raised().Remove(id);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(GameManager::IsAwake());
    EXPECT_TRUE(PlayerProfile::IsAwake());
    EXPECT_TRUE(TestWorld::Errors().empty());

    GameObject* title = GameObject::Find("StartScreen/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<platform::Text>()->text, "Groundwork");
    GameObject* notice = GameObject::Find("StartScreen/Notice");
    EXPECT_TRUE(notice == nullptr || !notice->activeSelf()); // nothing to tell

    GameObject* start = GameObject::Find("StartScreen/StartButton");
    ASSERT_NE(start, nullptr);
    // Invokes the click handlers directly, so the button's wiring is tested without pointer input
    // or layout.
    start->GetComponent<platform::Button>()->onClick.Invoke();
    GUIController* gui = GUIController::Instance();
    ASSERT_NE(gui->activeScreen.get(), nullptr);
    EXPECT_EQ(gui->activeScreen->gameObject()->name, "ContractsScreen");
    EXPECT_TRUE(gui->activeScreen->gameObject()->activeSelf());
    // The new screen replaces the old one: the first entry in the list must be hidden, not merely
    // covered.
    EXPECT_FALSE(gui->screens[0]->gameObject()->activeSelf());
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(ShippedScenes, EscapeGoesBackThroughTheMenuAndTheStartScreenAsksBeforeQuitting) {
    DataFolder data;
    platform::Application::SetSystemLanguage("English");
    TestWorld test;
    UseShippedContent();
    ASSERT_TRUE(test.world().LoadSceneNow("menu"));
    test.Step(3);
    // Sends one back action and runs a frame, so the checks that follow see its result.
    auto escape = [&] {
        platform::BackAction().Invoke();
        test.Step();
    };
    // A missing object counts as not shown, and so does one hidden by its parent. A mistyped path
    // would therefore pass an EXPECT_FALSE, which is why a path is checked as shown before it is
    // checked as gone.
    auto shown = [](const char* path) {
        GameObject* object = GameObject::Find(path);
        return object && object->activeInHierarchy();
    };
    // ASSERT_NE leaves only this lambda, so after a missing button the test goes on with its next
    // line. Unlike escape, this runs no frame.
    auto press = [](const char* path) {
        GameObject* object = GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<platform::Button>()->onClick.Invoke();
    };

    // Start screen: back asks; back again (or Stay) keeps playing.
    escape();
    EXPECT_TRUE(shown("StartScreen/QuitConfirm"));
    escape();
    EXPECT_FALSE(shown("StartScreen/QuitConfirm"));
    EXPECT_TRUE(shown("StartScreen"));

    // Contracts: a locked contract's reason, then the missions, close first; then the start.
    press("StartScreen/StartButton");
    test.Step(2);
    // On a new profile the second contract is locked and shows its reason, while the first one
    // opens its missions.
    press("ContractsScreen/List/ContractButton_2");
    EXPECT_TRUE(shown("ContractsScreen/LockMessage"));
    escape();
    EXPECT_FALSE(shown("ContractsScreen/LockMessage"));
    press("ContractsScreen/List/ContractButton_1");
    EXPECT_TRUE(shown("ContractsScreen/MissionsPanel"));
    // Each back action closes one layer: this one the missions panel, with the contracts screen
    // still open, and the next one the screen itself.
    escape();
    EXPECT_FALSE(shown("ContractsScreen/MissionsPanel"));
    EXPECT_TRUE(shown("ContractsScreen"));
    escape();
    EXPECT_TRUE(shown("StartScreen"));

    // The garage goes back to where it was opened from.
    press("StartScreen/GarageButton");
    EXPECT_TRUE(shown("GarageScreen"));
    escape();
    EXPECT_TRUE(shown("StartScreen"));
    EXPECT_TRUE(TestWorld::Errors().empty());

    // Quit in the dialog ends the game.
    press("StartScreen/QuitButton");
    press("StartScreen/QuitConfirm/Panel/QuitYes");
    // Quitting only sets a request on the world, so the test process keeps running and can check
    // it.
    EXPECT_TRUE(test.world().quitRequested());
}

TEST(ShippedScenes, MenuTellsOfAProfileThatWasKeptAside) {
    DataFolder data;
    // The object breaks off after its key, as a half-written file would, so it can't be parsed.
    DataFolder::Write(data.File("playerProfile.json"), "{ \"money\": ");
    platform::Application::SetSystemLanguage("English");
    TestWorld test;
    UseShippedContent();
    ASSERT_TRUE(test.world().LoadSceneNow("menu"));
    test.Step(5);
    GameObject* notice = GameObject::Find("StartScreen/Notice");
    // Here the notice has to exist, whereas the first test accepts a missing or a hidden one.
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    // Only this phrase is compared, so the rest of the notice can be reworded freely.
    EXPECT_NE(notice->GetComponent<platform::Text>()->text.find("kept aside"), std::string::npos);
}

TEST(ShippedScenes, GameSceneLoadsWithItsManagers) {
    DataFolder data;
    TestWorld test;
    UseShippedContent();
    ASSERT_TRUE(test.world().LoadSceneNow(GameManager::GAME_SCENE_NAME));
    // A few frames let the managers start, so errors from their first updates are caught too, not
    // just those from loading.
    test.Step(3);
    EXPECT_TRUE(GameManager::IsAwake());
    EXPECT_NE(GameObject::Find("GUIController"), nullptr);
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

#include "gui/GUIController.h"
#include "gui/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/io/FileSystem.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "profile/DataFolder.h"
#include "screens/settings/GameSettings.h"
#include "screens/settings/ScreenSettings.h"
#include "services/LocalizationService.h"
#include "services/UILocalization.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using ZQ::Localization::LocalizationService;

namespace {

/// A scene with a screen manager and one page on show (a menu or the pause page), the shipped
/// languages and an empty data folder.
struct SettingsScene {
    explicit SettingsScene(bool pausing = false) {
        testing_support::UseShippedContent();
        platform::PlayerPrefs::SetString("localization", "English");
        platform::Input::Reset();
        platform::InputBindings::Set(platform::InputBindings::Defaults());
        platform::UiContext::Get().SetScreenSize(1920, 1080);
        platform::UiContext::Get().Install(test.world());
        gui = test.Make<GUIController>("GUIController");
        auto* object = platform::GameObject::Create("Menu");
        object->AddComponent<platform::RectTransform>();
        object->AddComponent<platform::Canvas>();
        menu = object->AddComponent<Screen>();
        menu->canvases.emplace_back(object);
        menu->screenPauseGame = pausing;
        gui->AddScreen(menu);
        auto* labelObject = platform::GameObject::Create("StartLabel", object->transform());
        labelObject->AddComponent<platform::RectTransform>();
        label = labelObject->AddComponent<platform::Text>();
        labelObject->AddComponent<ZQ::Localization::UILocalization>()->_key = "menu.start";
        // The page shown before the menu (the driving screens before the pause page).
        auto* driveObject = platform::GameObject::Create("Drive");
        driveObject->AddComponent<platform::RectTransform>();
        driveObject->AddComponent<platform::Canvas>();
        drive = driveObject->AddComponent<Screen>();
        drive->canvases.emplace_back(driveObject);
        gui->AddScreen(drive);
        test.Step();
        gui->showScreen(drive);
        gui->showScreen(menu);
        test.Step();
    }
    ~SettingsScene() {
        GameSettings::ResetForTests();
        platform::InputBindings::Set(platform::InputBindings::Defaults());
        platform::Input::Reset();
        platform::Time::SetTimeScale(1);
    }
    int RowNamed(ScreenSettings& settings, const std::string& label) {
        for (int i = 0; i < settings.rowCount(); ++i)
            if (settings.RowLabel(i) == label) return i;
        return -1;
    }

    testing_support::DataFolder data;
    testing_support::TestWorld test;
    GUIController* gui = nullptr;
    Screen* menu = nullptr;
    Screen* drive = nullptr;
    platform::Text* label = nullptr;
};

} // namespace

// Choosing Chinese on the language page relabels at once every label of the screen below and
// the settings page itself, keeps the choice for the next start, and English switches back.
TEST(ScreenSettings, LanguageSwitchRelabelsEveryScreenAtOnce) {
    SettingsScene scene;
    EXPECT_EQ(scene.label->text, "Start");
    ScreenSettings* settings = ScreenSettings::Open();
    ASSERT_NE(settings, nullptr);
    scene.test.Step();
    settings->ShowPage(ScreenSettings::Page::Language);
    ASSERT_EQ(settings->RowLabel(0), "Language");
    settings->StepRow(0, +1);
    auto* texts = LocalizationService::Instance();
    EXPECT_EQ(LocalizationService::Localization(), "Chinese");
    EXPECT_EQ(scene.label->text, texts->GetTextByKey("menu.start"));
    EXPECT_NE(scene.label->text, "Start");
    EXPECT_EQ(settings->RowLabel(0), texts->GetTextByKey("settings.language"));
    EXPECT_EQ(settings->RowValue(0), texts->GetTextByKey("settings.language.chinese"));
    EXPECT_EQ(platform::PlayerPrefs::GetString("localization"), "Chinese");
    settings->StepRow(0, +1);
    EXPECT_EQ(scene.label->text, "Start");
    EXPECT_EQ(settings->RowLabel(0), "Language");
}

// The bindings list: pressing a row waits for the next key (not the click that opened the
// prompt); a key another action holds swaps over and the page says which; Escape cancels
// without a change; the page's reset restores the defaults. Every change is in the file.
TEST(ScreenSettings, RebindingPromptResolvesConflictsAndResets) {
    SettingsScene scene;
    ScreenSettings* settings = ScreenSettings::Open();
    scene.test.Step();
    settings->ShowPage(ScreenSettings::Page::Bindings);
    int up = scene.RowNamed(*settings, "Left stick: key up");
    ASSERT_GE(up, 0);
    EXPECT_EQ(settings->RowValue(up), "W");

    platform::Input::InjectKey("D", true); // already down when the prompt opens
    settings->PressRow(up);
    EXPECT_TRUE(settings->waitingForInput());
    scene.test.Step(2);
    EXPECT_TRUE(settings->waitingForInput()) << "the opening frame's press is no answer";
    platform::Input::InjectKey("D", false);
    scene.test.Step();
    platform::Input::InjectKey("A", true);
    scene.test.Step();
    platform::Input::InjectKey("A", false);
    EXPECT_FALSE(settings->waitingForInput());
    const platform::InputBindings& now = platform::InputBindings::Current();
    EXPECT_EQ(now.sticks[0].up, "A");
    EXPECT_EQ(now.sticks[0].left, "W") << "the action that had A gets W";
    EXPECT_NE(settings->message().find("Left stick: key left"), std::string::npos)
        << settings->message();
    auto file = platform::FileSystem::ReadText(scene.data.File("input-bindings.json"));
    ASSERT_TRUE(file);
    auto saved = platform::InputBindings::Parse(*file, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ToJson(), now.ToJson());

    settings->PressRow(up);
    scene.test.Step(2);
    EXPECT_TRUE(settings->OnBack()) << "Escape cancels the prompt";
    EXPECT_FALSE(settings->waitingForInput());
    EXPECT_EQ(settings->page(), ScreenSettings::Page::Bindings);
    EXPECT_EQ(platform::InputBindings::Current().sticks[0].up, "A");

    settings->PressRow(settings->rowCount() - 1); // the page row's reset
    EXPECT_EQ(platform::InputBindings::Current().ToJson(),
              platform::InputBindings::Defaults().ToJson());
    file = platform::FileSystem::ReadText(scene.data.File("input-bindings.json"));
    EXPECT_EQ(platform::InputBindings::Parse(*file, nullptr)->ToJson(),
              platform::InputBindings::Defaults().ToJson());
}

// Opened over the pause page the settings keep the game paused, and back returns to the
// page they were opened from, which still resumes to the page before it; the values stepped
// on the way are in force and saved.
TEST(ScreenSettings, OverThePausePageTheGameStaysPausedAndBackReturns) {
    SettingsScene scene(/*pausing=*/true);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    ScreenSettings* settings = ScreenSettings::Open();
    scene.test.Step();
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FALSE(scene.menu->IsShown());
    EXPECT_EQ(platform::Time::timeScale(), 0);
    settings->ShowPage(ScreenSettings::Page::Sound);
    settings->StepRow(0, -1);
    EXPECT_FLOAT_EQ(GameSettings::Current().masterVolume, 0.9f);
    settings->ShowPage(ScreenSettings::Page::Quality);
    settings->StepRow(0, -1); // the preset: high to medium
    EXPECT_EQ(GameSettings::Current().preset, GraphicsPreset::Medium);
    EXPECT_EQ(platform::graphicsOptions().shadows, platform::ShadowQuality::Low);
    EXPECT_TRUE(settings->OnBack());
    scene.test.Step();
    EXPECT_TRUE(scene.menu->IsShown());
    EXPECT_FALSE(settings->IsShown());
    EXPECT_EQ(platform::Time::timeScale(), 0);
    scene.gui->ReturnToPrevious(); // the pause page's resume
    EXPECT_TRUE(scene.drive->IsShown());
    EXPECT_FALSE(settings->IsShown());
    EXPECT_EQ(platform::Time::timeScale(), 1);
    platform::PlayerPrefs::ReloadForTests();
    EXPECT_FLOAT_EQ(GameSettings::Load().masterVolume, 0.9f);
}

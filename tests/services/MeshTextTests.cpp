// A label on a text in the world (a sign): filled from its key and relabelled with the language.
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/io/Application.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "services/LocalizationService.h"
#include "services/UILocalization.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZQ::Localization;
using testing_support::DataFolder;
using testing_support::TestWorld;

TEST(UILocalization, FillsAWorldTextAndRelabelsItWhenTheLanguageChanges) {
    DataFolder data;
    TestWorld test;
    // The doubled backslash puts a backslash and the letter n into the file, not a line feed, so
    // the entry stays on one line of the table. The label has to turn it into a real break.
    test.WriteContent("Localization/English.txt",
                      "Key,Text\nsite,Excavation pit\nboard,Dump\\nsite\n");
    // "board" is left out here on purpose: switching to German then takes the missing-key path for
    // one sign while "site" is found.
    test.WriteContent("Localization/German.txt", "Key,Text\nsite,Baugrube\n");
    platform::Application::SetSystemLanguage("English");
    // The key is set only after AddComponent returns, so the label must not need it before the
    // first frame. The paint is far from red, which lets the colour checks tell a kept paint from
    // the error paint.
    auto make = [](const char* name, const char* key) {
        auto* object = platform::GameObject::Create(name);
        auto* text = object->AddComponent<platform::WorldText>();
        text->color = platform::Color(0.1f, 0.2f, 0.3f, 1);
        object->AddComponent<UILocalization>()->_key = key;
        return text;
    };
    platform::WorldText* site = make("SiteBoard", "site");
    platform::WorldText* board = make("Board", "board");
    // A label on an object with both elements fills both.
    auto* both = make("Both", "site");
    auto* uiText = both->gameObject()->AddComponent<platform::Text>();
    test.Step();

    auto* label = site->gameObject()->GetComponent<UILocalization>();
    EXPECT_EQ(label->MeshText.get(), site);
    EXPECT_TRUE(label->IsHasOutputHelper());
    EXPECT_EQ(site->text, "Excavation pit");
    EXPECT_EQ(board->text, "Dump\nsite") << "backslash-n breaks the sign's line";
    EXPECT_EQ(board->layout().lines, 2);
    EXPECT_EQ(uiText->text, "Excavation pit");
    EXPECT_EQ(both->text, "Excavation pit");

    // No frame runs between this call and the checks, so the labels must be refilled within
    // SetLocalization itself.
    LocalizationService::Instance()->SetLocalization("German");
    EXPECT_EQ(site->text, "Baugrube");
    EXPECT_EQ(uiText->text, "Baugrube");
    EXPECT_EQ(site->color, platform::Color(0.1f, 0.2f, 0.3f, 1)) << "a found key keeps its paint";
    EXPECT_EQ(board->text, "[ERROR KEY board]");
    EXPECT_EQ(board->color, platform::Color(1, 0, 0, 1)) << "a missing key shows red";

    // A destroyed sign no longer listens; the others still follow the language.
    platform::Destroy(site->gameObject());
    test.Step();
    LocalizationService::Instance()->SetLocalization("English");
    EXPECT_EQ(both->text, "Excavation pit");
    // Three labels were made and one destroyed. The label that fills two texts counts as one
    // listener, which leaves 2.
    EXPECT_EQ(LocalizationService::Instance()->OnChangeLocalization.Count(), 2u);
    platform::Application::SetSystemLanguage("");
}

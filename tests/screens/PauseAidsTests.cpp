#include "platform/core/GameObject.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "screens/ScreenPause.h"
#include "support/TestWorld.h"
#include "vehicles/ToolAids.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::TestWorld;

// The pause screen's switch turns the precision aids off and on again, says which on its
// label, and the choice outlives the run.
TEST(ScreenPause, TheAidsSwitchFlipsThePreferenceAndItsLabel) {
    testing_support::DataFolder data;
    TestWorld test;
    auto* pause = test.Make<ScreenPause>("ScreenPause");
    pause->aidsLabel = platform::GameObject::Create("Label")->AddComponent<platform::Text>();
    pause->UpdateAidsLabel();
    EXPECT_EQ(pause->aidsLabel->text, ScreenPause::AIDS_ON_KEY) << "on by default";

    pause->OnAidsClick();
    EXPECT_FALSE(ToolAids::Enabled());
    EXPECT_EQ(pause->aidsLabel->text, ScreenPause::AIDS_OFF_KEY);
    platform::PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(ToolAids::Enabled()) << "read back from the file";

    pause->OnAidsClick();
    EXPECT_TRUE(ToolAids::Enabled());
    EXPECT_EQ(pause->aidsLabel->text, ScreenPause::AIDS_ON_KEY);
}

/*
 * Checks that the static settings of Application hold until they are reset and that its data path
 * follows the data folder, with the fixture restoring both around each test.
 */
#include "IoTestSupport.h"

#include "platform/io/SystemLanguage.h"

using platform::Application;
using platform::Paths;

namespace {

class ApplicationTest : public platform::testing::IoTest {};

TEST_F(ApplicationTest, SettingsApplyUntilReset) {
    EXPECT_FALSE(Application::isDebugBuild());
    Application::SetDebugBuild(true);
    Application::SetVersion("1.2.3");
    Application::SetSystemLanguage("Russian");
    EXPECT_TRUE(Application::isDebugBuild());
    EXPECT_EQ(Application::version(), "1.2.3");
    EXPECT_EQ(Application::systemLanguage(), "Russian");

    Application::ResetForTests();
    EXPECT_FALSE(Application::isDebugBuild());
    EXPECT_EQ(Application::version(), "0.0.0");
    // The default language depends on the machine, so it is compared with a fresh query instead of
    // a fixed name.
    EXPECT_EQ(Application::systemLanguage(), platform::SystemLanguage());
}

TEST_F(ApplicationTest, PersistentDataPathIsTheDataFolder) {
    EXPECT_EQ(Application::persistentDataPath(), Path("data"));
    EXPECT_EQ(Application::persistentDataPath(), Paths::DataFolder());
    EXPECT_EQ(Application::identifier(), "org.groundwork.game");
}

} // namespace

#include "IoTestSupport.h"

#include "platform/io/FileSystem.h"

#include <optional>
#include <unistd.h>

using platform::Log;
using platform::LogLevel;
using platform::Paths;
using platform::testing::ScopedEnvironment;

namespace {

class PathsTest : public platform::testing::IoTest {
protected:
    void SetUp() override {
        IoTest::SetUp();
        // The last fallback is relative to the working folder; keep it inside ours.
        previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previousWorkingFolder);
        IoTest::TearDown();
    }
    std::filesystem::path previousWorkingFolder;
};

TEST_F(PathsTest, DataFolderPrecedence) {
    ScopedEnvironment environment({"GROUNDWORK_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    using Value = std::optional<std::string>;
    struct Case {
        const char* name;
        Value flag, groundworkDataDir, xdgDataHome, home;
        std::string expected; ///< relative to the test folder
    };
    const std::string f = folder;
    const Case cases[] = {
        {"flag wins", "flag", f + "/env", f + "/xdg", f + "/home", "flag"},
        {"environment next", {}, f + "/env", f + "/xdg", f + "/home", "env"},
        {"empty environment is unset", {}, "", f + "/xdg", f + "/home", "xdg/groundwork"},
        {"relative XDG is ignored", {}, {}, "xdg", f + "/home", "home/.local/share/groundwork"},
        {"home", {}, {}, {}, f + "/home", "home/.local/share/groundwork"},
        {"nothing set", {}, {}, {}, {}, "groundwork-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paths::ResetForTests();
        if (c.flag) Paths::SetDataFolder(f + "/" + *c.flag);
        ScopedEnvironment::Set("GROUNDWORK_DATA_DIR", c.groundworkDataDir);
        ScopedEnvironment::Set("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment::Set("HOME", c.home);

        const std::string dataFolder = Paths::DataFolder();
        EXPECT_TRUE(std::filesystem::equivalent(dataFolder, f + "/" + c.expected)) << dataFolder;
        EXPECT_TRUE(std::filesystem::is_directory(dataFolder)) << "created on first use";
    }
}

// With no home folder the data goes to the working folder; the player is told where, once,
// and how to choose the folder instead.
TEST_F(PathsTest, WorkingFolderFallbackIsToldOnce) {
    ScopedEnvironment environment({"GROUNDWORK_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    for (const char* name : {"GROUNDWORK_DATA_DIR", "XDG_DATA_HOME", "HOME"})
        ScopedEnvironment::Set(name, std::nullopt);
    Paths::ResetForTests();
    Paths::DataFolder();
    Paths::DataFile("prefs.json");
    ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    const std::string& told = Log::Captured().back().text;
    const std::string where =
        (std::filesystem::canonical(folder) / "groundwork-data").string() + " ";
    EXPECT_NE(told.find(where), std::string::npos) << told;
    EXPECT_NE(told.find("--data-dir"), std::string::npos) << told;

    Log::ClearCaptured();
    ScopedEnvironment::Set("HOME", folder + "/home");
    Paths::DataFolder();
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0) << "a home folder needs no word";
}

TEST_F(PathsTest, DataFolderThatCannotBeCreatedWarnsOnce) {
    WriteFile(Path("file"), "x");
    Paths::SetDataFolder(Path("file/data"));
    EXPECT_EQ(Paths::DataFolder(), Path("file/data"));
    EXPECT_EQ(Paths::DataFolder(), Path("file/data"));
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_TRUE(
        Log::HasCaptured(LogLevel::Warning, "Cannot create the data folder " + Path("file/data")));
}

TEST_F(PathsTest, DataFileKeepsNamesInsideTheDataFolder) {
    // The name may come from data such as a preference key; none of these may reach a file
    // anywhere but directly in the data folder.
    const std::string refused[] = {"",           ".",      "..",   "../prefs.json",       "a/b",
                                   "/etc/hosts", "..\\up", "dir/", std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        Log::ClearCaptured();
        EXPECT_EQ(Paths::DataFile(name), "") << name;
        EXPECT_EQ(Log::CountCaptured(LogLevel::Error), 1) << name;
    }
    for (const char* name : {"prefs.json", "..hidden", ".settings", "slot 1.json"})
        EXPECT_EQ(Paths::DataFile(name), Path("data") + "/" + name);
}

// Screenshots go into a folder of their own under timestamped names, and a second press in
// the same second never overwrites the first picture.
TEST_F(PathsTest, ScreenshotsGetTheirOwnFolderAndFreshNames) {
    const std::string first = Paths::NewScreenshotFile();
    const std::string prefix = Path("data") + "/screenshots/groundwork-";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const std::string stamp = first.substr(prefix.size());
    EXPECT_EQ(stamp.size(), std::string("2026-01-31_23-59-58.png").size()) << stamp;
    EXPECT_TRUE(std::filesystem::is_directory(Path("data") + "/screenshots"));

    WriteFile(first, "picture");
    std::string second = Paths::NewScreenshotFile();
    if (second.substr(prefix.size(), 19) == stamp.substr(0, 19)) {
        EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
    }
    EXPECT_NE(second, first);

    // A file where the folder should be: no name, and the reason in the log.
    Paths::SetDataFolder(Path("blocked"));
    std::filesystem::create_directories(Path("blocked"));
    WriteFile(Path("blocked") + "/screenshots", "not a folder");
    EXPECT_EQ(Paths::NewScreenshotFile(), "");
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error), 1);
}

TEST_F(PathsTest, ContentRootOverrideWinsUntilReset) {
    Paths::SetContentRoot(Path("mycontent"));
    EXPECT_EQ(Paths::ContentRoot(), Path("mycontent"));
    Paths::ResetForTests();
    EXPECT_NE(Paths::ContentRoot(), Path("mycontent"));
}

} // namespace

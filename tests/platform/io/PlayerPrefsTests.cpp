#include "IoTestSupport.h"

#include "platform/io/FileSystem.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

using platform::FileSystem;
using platform::Log;
using platform::LogLevel;
using platform::PlayerPrefs;

namespace {

class PlayerPrefsTest : public platform::testing::IoTest {
protected:
    void SetUp() override {
        IoTest::SetUp();
        ASSERT_TRUE(FileSystem::EnsureDirectory(Path("data")));
    }
    std::string PrefsFile() const { return Path("data/prefs.json"); }
    nlohmann::json PrefsOnDisk() const { return nlohmann::json::parse(ReadFile(PrefsFile())); }
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReloadWithTheirTypes) {
    PlayerPrefs::SetInt("money", -7);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Водитель \"1\"");
    // A key is only data: it must never end up in a file path.
    PlayerPrefs::SetInt("../../escape", 3);

    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("money"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Водитель \"1\"");
    EXPECT_EQ(PlayerPrefs::GetInt("../../escape"), 3);
    EXPECT_FALSE(FileSystem::Exists(Path("escape")));

    const nlohmann::json onDisk = PrefsOnDisk();
    EXPECT_TRUE(onDisk["money"].is_number_integer());
    EXPECT_TRUE(onDisk["volume"].is_number_float());
    EXPECT_TRUE(onDisk["name"].is_string());
}

TEST_F(PlayerPrefsTest, EveryChangeIsOnDiskAtOnce) {
    // No Save() calls: a crash right after a change must not lose it.
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetInt("coins", 10);
    EXPECT_EQ(PrefsOnDisk(), nlohmann::json({{"level", 4}, {"coins", 10}}));

    PlayerPrefs::DeleteKey("level");
    EXPECT_EQ(PrefsOnDisk(), nlohmann::json({{"coins", 10}}));
    PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PrefsOnDisk(), nlohmann::json::object());
    PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, ValueOfAnotherTypeGivesTheDefault) {
    WriteFile(PrefsFile(), R"({"text": "12", "half": 1.5, "three": 3, "tooBigForInt": 4294967296,
                               "tooBigForFloat": 1e40, "flag": true, "nothing": null})");
    EXPECT_EQ(PlayerPrefs::GetInt("text", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("half", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("tooBigForInt", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("text", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("tooBigForFloat", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("nothing", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("three", 2), 3) << "a whole number is still a number";
    EXPECT_EQ(PlayerPrefs::GetString("three", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("nothing", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("flag"));

    // A type change through a setter is stored and saved like any change.
    PlayerPrefs::SetString("three", "now text");
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("three", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("three"), "now text");
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefused) {
    PlayerPrefs::SetFloat("speed", 2.5f);
    PlayerPrefs::SetFloat("speed", NAN);
    PlayerPrefs::SetFloat("speed", INFINITY);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 2);
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 2.5f);
}

// Each corrupt file is kept under a name of its own: several within one second (as here)
// never replace each other, and later saves never touch them.
TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndPreferencesStartEmpty) {
    // The last one nests deeper than any file the game reads may: the parser stops at the limit
    // instead of building it.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "{\"a\": ";
    deep += "1" + std::string(300, '}');
    const std::string contents[] = {"{\"money\": 12", "[1, 2]", "\"text\"", "", "\xff\xfe", deep};
    std::map<std::string, std::string> kept; // file name -> the corrupt text it must hold
    for (const std::string& corrupt : contents) {
        SCOPED_TRACE(corrupt);
        WriteFile(PrefsFile(), corrupt);
        PlayerPrefs::ReloadForTests();
        Log::ClearCaptured();

        EXPECT_EQ(PlayerPrefs::GetInt("money", 9), 9);
        ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
        EXPECT_NE(Log::Captured().back().text.find(PrefsFile()), std::string::npos);
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Path("data"))) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.json.corrupt-", 0) == 0 && !kept.count(name))
                found.push_back(name);
        }
        ASSERT_EQ(found.size(), 1u);
        kept[found[0]] = corrupt;

        PlayerPrefs::SetInt("money", 1);
        EXPECT_EQ(PrefsOnDisk(), nlohmann::json({{"money", 1}}));
        for (const auto& [name, text] : kept)
            EXPECT_EQ(ReadFile(Path("data/" + name)), text) << name;
    }
}

TEST_F(PlayerPrefsTest, FailedSaveWarnsOnceAndIsRetried) {
    PlayerPrefs::SetInt("level", 1);
    // A folder in place of the temporary file makes every write fail, even for root.
    ASSERT_TRUE(FileSystem::EnsureDirectory(PrefsFile() + ".tmp/blocker"));
    PlayerPrefs::SetInt("level", 2);
    PlayerPrefs::SetInt("level", 3);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3) << "kept in memory";
    EXPECT_FALSE(PlayerPrefs::Save());

    std::filesystem::remove_all(PrefsFile() + ".tmp");
    // Setting the same value again must still reach the disk after a failure.
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

} // namespace

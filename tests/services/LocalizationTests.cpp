/*
 * Follows a text from the language file to the label: the file is split into keys and texts, the
 * service chooses a language and answers keys from its table, and labels fill themselves and
 * follow a change. The language comes from the stored preference, or from the system when none is
 * stored, with a fallback when it cannot be loaded. Languages sets up fresh files and an empty
 * data folder, and has to exist before the service is asked for, because the first request already
 * makes the choice.
 */
#include "platform/core/Log.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "services/CSVReader.h"
#include "services/LocalizationService.h"
#include "services/UILocalization.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace ZQ::Localization;
using platform::LogLevel;
using platform::PlayerPrefs;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Pairs keys and texts in the order of the key list, so a comparison checks the order too. The at
// call throws for a key without a text instead of adding an empty one.
Texts Entries(const LocalizationService::Table& table) {
    Texts entries;
    for (const std::string& key : table.keys)
        entries.emplace_back(key, table.texts.at(key));
    return entries;
}

} // namespace

TEST(CSVReader, LanguageFileExamples) {
    struct Case {
        const char* what;
        std::string file; // after the header line
        Texts expected;
    };
    // A comma or two spaces separate the key from its text, and only the first separator counts,
    // so later commas stay in the text. A comma at the start of a line is skipped, and a key
    // without a text makes no entry. Lines end at LF alone, which is why "One\r" keeps its
    // carriage return.
    const Case cases[] = {
        {"comma", "title,Groundwork", {{"title", "Groundwork"}}},
        {"CR LF lines keep the carriage return",
         "a,One\r\nb,Two\r\n",
         {{"a", "One\r"}, {"b", "Two\r"}}},
        {"two spaces", "key  Some text", {{"key", "Some text"}}},
        {"leading comma", ",key,Text", {{"key", "Text"}}},
        {"separators inside the text stay", "k, Hello, big world", {{"k", "Hello, big world"}}},
        {"key followed only by a comma", "lonely,\nk,v", {{"k", "v"}}},
        {"key alone", "lonely\nk,v", {{"k", "v"}}},
        {"doubled quotes", R"(q,Say ""hi"" and "bye")", {{"q", R"(Say "hi" and "bye")"}}},
        {"empty lines", "\n\nk,v\n", {{"k", "v"}}},
        {"backslash-n stays two characters", R"(n,One\nTwo)", {{"n", R"(One\nTwo)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The header is put before each case because the parser drops the first line whatever it
        // holds.
        EXPECT_EQ(Entries(LocalizationService::ParseLocalizeFile("Key,Text\n" + c.file)),
                  c.expected);
    }
    // The first line is a header even when it looks like an entry.
    EXPECT_TRUE(LocalizationService::ParseLocalizeFile("title,Groundwork").keys.empty());
    // Two lines of at most two fields give an outer size of 3, one more than either count, so a
    // loop over the grid must allow for the extra place.
    EXPECT_EQ(CSVReader::SplitCsvGrid("a,b\nc").size(), 3u);
}

TEST(CSVReader, DuplicateKeyKeepsTheFirstTextWithOneError) {
    TestWorld test;
    auto table = LocalizationService::ParseLocalizeFile("Key,Text\nk,first\nk,second\n");
    // The later row is dropped and reported as an error, while the table stays usable.
    EXPECT_EQ(Entries(table), (Texts{{"k", "first"}}));
    EXPECT_EQ(TestWorld::Errors(), (std::vector<std::string>{"Key k already exist"}));
}

namespace {

// A world with English and Chinese language files and an empty data folder.
struct Languages {
    // Declared before the world, so the folder is made first and removed last.
    DataFolder data;
    TestWorld test;
    Languages() {
        // The doubled backslash writes a backslash and an "n" into the file; the real line break
        // is made only in the label. Only English has the second key, so the key list shows which
        // table is loaded.
        test.WriteContent("Localization/English.txt", "Key,Text\nhello,Hello\nlines,One\\nTwo\n");
        test.WriteContent("Localization/Chinese.txt", "Key,Text\nhello,Ni hao\n");
        test.WriteContent("Localization/German.txt", "Key,Text\nhello,Hallo\n");
    }
    // The system language is a static setting that outlives the world, so it is put back for the
    // next test.
    ~Languages() { platform::Application::SetSystemLanguage(""); }
};

} // namespace

TEST(LocalizationService, LanguageFromThePreferenceOrTheSystem) {
    struct Case {
        const char* preference; // null: none stored
        const char* system;
        const char* language; // the table in use
        const char* hello;
        const char* stored; // the preference afterwards
    };
    // With nothing stored, the system's language is used and stored, and "Unknown" is stored even
    // though English is shown. With "Klingon" stored on a ChineseSimplified system, the Chinese
    // file is loaded while the preference stays "Klingon", so that language is asked for again at
    // the next start.
    const Case cases[] = {
        {nullptr, "German", "German", "Hallo", "German"},
        {"Chinese", "English", "Chinese", "Ni hao", "Chinese"},
        // A language without a file falls back, and the preference keeps asking for it.
        {"Klingon", "English", "English", "Hello", "Klingon"},
        {"Klingon", "ChineseSimplified", "Chinese", "Ni hao", "Klingon"},
        {nullptr, "Unknown", "English", "Hello", "Unknown"},
        // A name that would make a path of its own counts as a language without a file.
        {"../Localization/German", "English", "English", "Hello", "../Localization/German"},
        {"", "English", "English", "Hello", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preference ? c.preference : "(none)") + " on " + c.system);
        Languages world;
        platform::Application::SetSystemLanguage(c.system);
        // Has to come before Instance, which reads the preference when it chooses the language.
        if (c.preference) PlayerPrefs::SetString("localization", c.preference);
        LocalizationService* service = LocalizationService::Instance();
        EXPECT_EQ(LocalizationService::Localization(), c.language);
        EXPECT_EQ(service->GetTextByKey("hello"), c.hello);
        EXPECT_EQ(PlayerPrefs::GetString("localization"), c.stored);
    }
}

TEST(LocalizationService, ChangingTheLanguageNotifiesAndSwitchesTheTable) {
    Languages world;
    platform::Application::SetSystemLanguage("English");
    LocalizationService* service = LocalizationService::Instance();
    EXPECT_EQ(service->GetLocalizations(), (std::vector<std::string>{"hello", "lines"}));
    int notified = 0;
    service->OnChangeLocalization.Add([&] { ++notified; });
    service->SetLocalization("German");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(service->GetTextByKey("hello"), "Hallo");
    EXPECT_EQ(LocalizationService::LocalizationFilePath(), "Localization/German");
    // German has no "lines" key, so a list of one shows that the new table replaces the old one
    // and is not merged into it.
    EXPECT_EQ(LocalizationService::GetLocalizationKeys(), (std::vector<std::string>{"hello"}));
    service->SetLocalization("Missing"); // the fallback notifies as well
    // One call for German and two for "Missing": the first for the language asked for, the second
    // for the fallback. A listener must therefore bear being called twice for one change.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(service->GetTextByKey("hello"), "Hello");
}

// A language that cannot be used falls back to the default with a warning that names the
// file (or the refused name), so that a player's "why is it English" has an answer in the log.
TEST(LocalizationService, ALanguageThatCannotBeUsedIsNamedInAWarning) {
    struct Case {
        const char* what;
        std::string language;
        std::function<void(TestWorld&)> prepare;
        std::vector<std::string> named; // parts of the one warning
    };
    const Case cases[] = {
        {"missing file", "Klingon", nullptr, {"\"Klingon\"", "Localization/Klingon.txt"}},
        {"empty file",
         "Empty",
         [](TestWorld& test) { test.WriteContent("Localization/Empty.txt", ""); },
         {"Localization/Empty.txt", "holds no texts"}},
        {"header only",
         "Header",
         [](TestWorld& test) { test.WriteContent("Localization/Header.txt", "Key,Text\n"); },
         {"Localization/Header.txt", "holds no texts"}},
        {"unreadable (a folder)",
         "Folder",
         [](TestWorld& test) {
             // A folder with the file's name: the path exists, but there is no file to read.
             std::filesystem::create_directories(test.contentFolder() / "Localization/Folder.txt");
         },
         {"Localization/Folder.txt", "not a file"}},
        {"refused name",
         "../Localization/German",
         nullptr,
         {"\"../Localization/German\"", "refused"}},
        {"empty name", "", nullptr, {"\"\"", "refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Languages world;
        platform::Application::SetSystemLanguage("English");
        LocalizationService* service = LocalizationService::Instance();
        if (c.prepare) c.prepare(world.test);
        // Clears what starting the service and preparing the case have logged, so that the single
        // warning expected below can only come from SetLocalization.
        platform::Log::ClearCaptured();
        service->SetLocalization(c.language);
        EXPECT_EQ(service->GetTextByKey("hello"), "Hello") << "the default language's text";
        std::vector<std::string> warnings;
        for (const platform::LogEntry& entry : platform::Log::Captured())
            if (entry.level == LogLevel::Warning) warnings.push_back(entry.text);
        // An ASSERT, since the loop below reads the first warning and must not run on an empty
        // list.
        ASSERT_EQ(warnings.size(), 1u);
        for (const std::string& part : c.named)
            EXPECT_NE(warnings[0].find(part), std::string::npos) << warnings[0];
    }
    // A language that loads says nothing; one saved in another encoding loads as it is, and
    // says so.
    Languages world;
    // Set again because the destructor of each case's Languages has reset it.
    platform::Application::SetSystemLanguage("English");
    LocalizationService* service = LocalizationService::Instance();
    service->SetLocalization("German");
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), 0);
    // \xE9 is an accented e in Latin-1 but not valid UTF-8 on its own. The service hands the byte
    // on unchanged, and replacing it is left to the drawing of the label.
    world.test.WriteContent("Localization/French.txt", "Key,Text\nhello,Caf\xE9\n");
    service->SetLocalization("French");
    EXPECT_EQ(service->GetTextByKey("hello"), "Caf\xE9");
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Warning,
        "Language file Localization/French.txt is not valid UTF-8; labels show its "
        "invalid bytes as replacement characters"));
}

TEST(LocalizationService, EmptyAndMissingKeys) {
    Languages world;
    LocalizationService* service = LocalizationService::Instance();
    EXPECT_EQ(service->GetTextByKey(""), "[EMPTY]");
    EXPECT_EQ(service->GetTextByKey("nope"), "[ERROR KEY nope]");
    EXPECT_EQ(service->GetTextByKeyWithLocalize("hello", ""), "[EMPTY]");
    // The second argument only has to be non-empty here: no file is called "Whatever", and the
    // table in use still answers.
    EXPECT_EQ(service->GetTextByKeyWithLocalize("hello", "Whatever"), "Hello");
    // English itself missing: no table, every key is an error key.
    service->SetLocalization("Klingon");
    world.test.WriteContent("Localization/English.txt", "");
    std::filesystem::remove(world.test.contentFolder() / "Localization/English.txt");
    // The fallback is itself the missing language, so nothing is left to load. The key that was
    // found a moment ago now gives the error text, and nothing throws.
    service->SetLocalization("English");
    EXPECT_EQ(service->GetTextByKey("hello"), "[ERROR KEY hello]");
}

TEST(UILocalization, LabelTextRules) {
    // A backslash followed by "n" becomes a line break. A doubled backslash is no escape: in
    // "Two\\n" the first one stays and the second joins the "n", which gives a backslash and then
    // a break.
    EXPECT_EQ(UILocalization::ParceText(R"(One\nTwo\\n)"), "One\nTwo\\\n");
    EXPECT_EQ(UILocalization::ParceText(""), "");
    EXPECT_EQ(UILocalization::ParceText("back\\"), "back\\");
    EXPECT_TRUE(UILocalization::IsMissingText("[EMPTY]", ""));
    EXPECT_TRUE(UILocalization::IsMissingText("[ERROR KEY k]", "k"));
    // An error text counts as missing only when it names the label's own key.
    EXPECT_FALSE(UILocalization::IsMissingText("[ERROR KEY other]", "k"));
    EXPECT_FALSE(UILocalization::IsMissingText("Hello", "k"));
}

TEST(UILocalization, FillsItsTextAndFollowsTheLanguage) {
    Languages world;
    platform::Application::SetSystemLanguage("English");
    auto make = [&](const char* name, const char* key) {
        auto* object = platform::GameObject::Create(name);
        auto* text = object->AddComponent<platform::Text>();
        // White to start with, so that the red of a missing text can be told from a label left
        // alone.
        text->color = platform::Color(1, 1, 1, 1);
        // The key is set after the component is added; the label reads it in the Step that
        // follows.
        object->AddComponent<UILocalization>()->_key = key;
        return text;
    };
    platform::Text* lines = make("Lines", "lines");
    platform::Text* missing = make("Missing", "nope");
    world.test.Step();
    // The label's name is a developer's detail: the log file has it, the console does not.
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Debug, "Lines"));
    EXPECT_FALSE(TestWorld::Logged(LogLevel::Info, "Lines"));
    EXPECT_EQ(lines->text, "One\nTwo");
    EXPECT_EQ(lines->color, platform::Color(1, 1, 1, 1));
    EXPECT_EQ(missing->text, "[ERROR KEY nope]");
    // A missing key turns the label red as well as showing the error text, while a label whose
    // text was found keeps its colour.
    EXPECT_EQ(missing->color, platform::Color(1, 0, 0, 1));

    lines->gameObject()->GetComponent<UILocalization>()->SetKey("hello");
    // SetKey fills the label at once, with no Step in between, and so does the change of language
    // below.
    EXPECT_EQ(lines->text, "Hello");
    LocalizationService::Instance()->SetLocalization("German");
    EXPECT_EQ(lines->text, "Hallo");
    // A destroyed label no longer listens.
    platform::Destroy(lines->gameObject());
    world.test.Step();
    LocalizationService::Instance()->SetLocalization("English");
    // Two labels were listening. The one left is "Missing", so the destroyed label has taken its
    // listener away and the change above did not call into it.
    EXPECT_EQ(LocalizationService::Instance()->OnChangeLocalization.Count(), 1u);
}

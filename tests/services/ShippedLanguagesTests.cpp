// The language files as shipped hold the same keys, parse cleanly, and cover every key the
// scenes, templates and configuration assets name.
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Utf8.h"
#include "platform/io/Application.h"
#include "platform/ui/UiContext.h"
#include "profile/CarsConfig.h"
#include "profile/ContractsConfig.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenMissionText.h"
#include "services/LocalizationService.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace ZQ::Localization;
using testing_support::TestWorld;

namespace {

// A set drops order and repeats, so two files compare equal when they hold the same keys in a
// different order.
std::set<std::string> KeysOf(const LocalizationService::Table& table) {
    return {table.keys.begin(), table.keys.end()};
}

// Finds the first component of the given type on this object alone, not on its children. The
// result points into the given JSON and is valid only as long as that is; null means no such
// component or no component list.
const platform::Json* Component(const platform::Json& node, const char* type) {
    if (!node.is_object() || !node.contains("components") || !node["components"].is_array())
        return nullptr;
    for (const auto& component : node["components"])
        if (component.is_object() && component.value("type", "") == type) return &component;
    return nullptr;
}

// The Mission components below an object, in hierarchy order (the order a contract numbers
// them in).
void CollectMissions(const platform::Json& node, std::vector<const platform::Json*>& missions) {
    // The object itself comes before its children, so a mission on the contract's own object would
    // get index 0.
    if (const platform::Json* mission = Component(node, "Mission")) missions.push_back(mission);
    if (node.is_object() && node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"])
            CollectMissions(child, missions);
}

// Every key a scene or template file makes the game look up: the labels' keys, the missions'
// name and briefing keys, and for a mission that leaves them out the keys the contract
// builds from its number.
void CollectKeys(const platform::Json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        // A component is itself a JSON object with a "type", so labels are met here when the walk
        // below reaches the entries of a "components" array.
        if (auto type = node.find("type");
            type != node.end() && *type == "UILocalization" && node.contains("_key"))
            keys.insert(node["_key"].get<std::string>());
        // Missions are handled from the contract's object and not where they are met, because the
        // built keys need the contract's id and the mission's place among its missions.
        if (const platform::Json* contract = Component(node, "Contract")) {
            const int id = contract->value("id", 0);
            std::vector<const platform::Json*> missions;
            CollectMissions(node, missions);
            for (size_t i = 0; i < missions.size(); ++i) {
                const platform::Json& mission = *missions[i];
                std::string name = mission.value("missionName", "");
                // The two built keys count differently: names from 0, briefings from 1. The first
                // mission of contract 1 without texts of its own gives "mission0.name" and
                // "contract1.missionDesc1".
                keys.insert(name.empty() ? "mission" + std::to_string(i) + ".name" : name);
                std::vector<std::string> pages =
                    mission.value("missionDescription", std::vector<std::string>{});
                if (pages.empty())
                    pages.push_back("contract" + std::to_string(id) + ".missionDesc" +
                                    std::to_string(i + 1));
                keys.insert(pages.begin(), pages.end());
            }
        }
        // Goes into every value and not just "children", so labels are found at any depth; plain
        // values end the walk. Missions are passed again on the way, which does no harm as the
        // keys go into a set.
        for (const auto& [name, value] : node.items())
            CollectKeys(value, keys);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectKeys(value, keys);
    }
}

} // namespace

TEST(ShippedLanguages, BothLanguagesHoldEveryKeyTheGameUses) {
    TestWorld test;
    testing_support::UseShippedContent();

    auto english = platform::Resources::LoadText("Localization/English.txt");
    auto chinese = platform::Resources::LoadText("Localization/Chinese.txt");
    ASSERT_TRUE(english && chinese);
    auto englishTable = LocalizationService::ParseLocalizeFile(*english);
    auto chineseTable = LocalizationService::ParseLocalizeFile(*chinese);
    // The message after << is evaluated only when the check fails, so taking element 0 never
    // touches an empty list.
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
    // Compares in both directions: a key present in only one of the files fails here even if
    // nothing uses it.
    EXPECT_EQ(KeysOf(englishTable), KeysOf(chineseTable));
    for (const auto& [key, text] : englishTable.texts)
        EXPECT_EQ(text.find('\r'), std::string::npos) << key << ": files use line feeds";

    // Starts with keys that are added by hand, as they are named in code and need not appear in
    // the JSON files walked below.
    std::set<std::string> used = {Construction::ScreenMissionText::MISSION_NAME_KEY,
                                  "push.1",
                                  "nosstory.1",
                                  Construction::PlayerProfile::NOTICE_KEPT_ASIDE,
                                  Construction::PlayerProfile::NOTICE_RESTORED,
                                  Construction::PlayerProfile::NOTICE_SAVE_FAILED};
    // Every scene and template the game ships, so that a new file is covered without being
    // listed here.
    const std::filesystem::path root = testing_support::ShippedContentRoot();
    int files = 0;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // Resources take paths relative to the content root with forward slashes, in the form
            // of "config/cars.json" below.
            const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
            const platform::Json* json = platform::Resources::LoadJson(path);
            ASSERT_NE(json, nullptr) << path;
            CollectKeys(*json, used);
            ++files;
        }
    }
    // Without files the key checks below would pass having looked at almost nothing. The next two
    // checks guard in the same way against a walk that reads files but finds no labels or
    // missions.
    ASSERT_GT(files, 0) << "no shipped scenes or templates under " << root;
    EXPECT_TRUE(used.count("mission.pause")) << "the game scene's labels were read";
    // This key does not have the built form "contract1.missionDesc1", so it shows that the pages
    // listed by a mission were collected.
    EXPECT_TRUE(used.count("contract1.mission1.page1")) << "contract 1's briefing was read";
    auto* cars = platform::Resources::Load<Construction::CarsConfig>("config/cars.json");
    auto* contracts =
        platform::Resources::Load<Construction::ContractsConfig>("config/contracts.json");
    ASSERT_TRUE(cars && contracts);
    // The name fields of cars and contracts hold localization keys, not text to show.
    for (const auto& car : cars->cars)
        used.insert(car.name);
    for (const auto& contract : contracts->contracts)
        used.insert(contract.contractName);

    // Both tables are looked up although their key sets were compared above: that check does not
    // stop the test, and here each failure names the missing key.
    for (const std::string& key : used) {
        EXPECT_TRUE(englishTable.texts.count(key)) << key;
        EXPECT_TRUE(chineseTable.texts.count(key)) << key;
    }
}

// Whatever a language file shows must be drawable: with the language chosen, every character
// of its file has a glyph in the fonts the game loaded for it (the missing-glyph stand-in
// would read "????" on every label).
TEST(ShippedLanguages, EveryCharacterOfALanguageIsInTheFontsLoadedForIt) {
    testing_support::DataFolder data;
    TestWorld test;
    testing_support::UseShippedContent();
    platform::Application::SetSystemLanguage("English");
    platform::UiContext& ui = platform::UiContext::Get();
    // Done before the loop so that the glyph checks run against the shipped fonts.
    ui.ReloadFonts(); // the shipped font list
    LocalizationService* service = LocalizationService::Instance();
    std::set<std::string> languages;
    // Languages are taken from the files present, so a newly added one is tested without a change
    // here.
    for (const auto& entry : std::filesystem::directory_iterator(
             testing_support::ShippedContentRoot() / "Localization"))
        if (entry.path().extension() == LocalizationService::FileExtension)
            languages.insert(entry.path().stem().string());
    ASSERT_TRUE(languages.count("Chinese") && languages.count("English"));
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        service->SetLocalization(language);
        // If the service had not taken the language, the characters below would be checked against
        // the fonts of another one, so the test stops.
        ASSERT_EQ(LocalizationService::Localization(), language);
        auto text = platform::Resources::LoadText("Localization/" + language + ".txt");
        ASSERT_TRUE(text);
        std::set<char32_t> missing;
        // The loop has no step of its own because Decode moves "at" past each character it reads.
        // Codes below 0x20, such as line feeds, are control characters and need no glyph. The
        // whole file is scanned, keys and header line included.
        for (size_t at = 0; at < text->size();)
            if (char32_t c = platform::Utf8::Decode(*text, at); c >= 0x20 && !ui.HasGlyph(c))
                missing.insert(c);
        // The missing characters are joined into one string, so a failure prints each of them
        // once, in code point order.
        std::string shown;
        for (char32_t c : missing)
            platform::Utf8::Append(shown, c);
        EXPECT_EQ(shown, "") << "characters without a glyph";
    }
    // Chinese was among the languages chosen in the loop, so this switch back tests that its
    // glyphs are let go again.
    service->SetLocalization("English");
    EXPECT_FALSE(ui.cjkGlyphs()) << "a Latin language does not keep the CJK atlas";
    platform::Application::SetSystemLanguage("");
}

/*
 * Loads one language table at a time and answers key lookups from it. Awake picks a name from the
 * saved preference or the system, and SetLocalization turns that name into a table, falls back
 * through LoadDefault when the file is unusable, tells the UI which glyphs are needed, and then
 * notifies listeners. The current name is static, and the file helpers read it rather than taking
 * a parameter, so it must be set before each load. The table itself belongs to the instance and is
 * empty when nothing could be loaded, in which case lookups return error texts.
 */
#include "services/LocalizationService.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Utf8.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/UiContext.h"
#include "services/CSVReader.h"

#include <cctype>

namespace ZQ::Localization {

GW_REFLECT(LocalizationService) {}

void LocalizationService::Awake() {
    // The first service to wake becomes the instance; a later one does not replace it.
    if (!_instance) _instance = this;
    Initialize();
}

// The reload passes null, so problems already logged by SetLocalization are not logged again.
// After a fallback the current name is the default's, so the reload reads that same file.
void LocalizationService::Initialize() {
    SetLocalization(GetLocalization());
    // SetLocalization has told the UI which glyphs this table needs; reading the same file
    // again leaves the table, and so the glyphs, as they are.
    localizationLibrary = LoadLocalizeFileHelper(nullptr);
}

std::string LocalizationService::GetLocalization() {
    // A saved choice wins over the system language, which therefore matters only until
    // SetLocalization has stored a name.
    if (platform::PlayerPrefs::HasKey(PreferenceKey))
        return platform::PlayerPrefs::GetString(PreferenceKey);
    return platform::Application::systemLanguage();
}

bool LocalizationService::IsValidLanguageName(std::string_view name) {
    if (name.empty()) return false;
    // The characters are taken as unsigned because std::isalnum is undefined for negative values,
    // which bytes above 127 could otherwise give. A name such as "../x" fails at its first dot.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != ' ' && c != '_' && c != '-') return false;
    return true;
}

std::optional<LocalizationService::Table>
LocalizationService::LoadLocalizeFileHelper(std::string* problem) {
    // Every failure goes through here, so callers that pass null get an empty result without a
    // reason.
    auto fail = [problem](std::string reason) -> std::optional<Table> {
        if (problem) *problem = std::move(reason);
        return std::nullopt;
    };
    // The check must precede the path, since the name is joined into it unchanged.
    if (!IsValidLanguageName(_localization))
        return fail("the name \"" + _localization +
                    "\" is refused (a language name is letters, digits, spaces, '_' and '-')");
    const std::string path = LocalizationFilePath() + FileExtension;
    std::string error;
    std::optional<std::string> text = platform::Resources::LoadText(path, &error);
    if (!text) return fail("its file " + path + " cannot be used (" + error + ")");
    Table table = ParseLocalizeFile(*text);
    // An empty file would show every label as a missing key; the fallback reads better.
    if (table.keys.empty()) return fail("its file " + path + " holds no texts");
    // Kept as it is (labels show the bad bytes as replacement characters), but said once.
    if (problem && !platform::Utf8::IsValid(*text))
        platform::Log::Warning(
            "Language file " + path +
            " is not valid UTF-8; labels show its invalid bytes as replacement characters");
    return table;
}

void LocalizationService::SetLocalization(const std::string& name) {
    // Set first, because LoadLocalizeFileHelper builds its path from this static.
    _localization = name;
    std::string problem;
    localizationLibrary = LoadLocalizeFileHelper(&problem);
    // A failing "English" is not sent to LoadDefault, which on a non-Chinese system would only try
    // the same file again.
    if (!localizationLibrary && name != DefaultLocalizationName) {
        platform::Log::Warning("Language \"" + name + "\": " + problem +
                               "; using the default language");
        // LoadDefault updates the glyphs itself and stores the fallback's name as the preference;
        // the write further down then replaces that with the requested name, so it has to come
        // after this call.
        LoadDefault();
    } else {
        if (!localizationLibrary)
            platform::Log::Warning("Language \"" + name + "\": " + problem +
                                   "; texts show as missing keys");
        UpdateGlyphs();
    }
    // The preference keeps the requested language, so the next start asks for it again.
    platform::PlayerPrefs::SetString(PreferenceKey, name);
    OnChangeLocalization.Invoke();
}

void LocalizationService::LoadDefault() {
    const std::string system = platform::Application::systemLanguage();
    bool chinese =
        system == "Chinese" || system == "ChineseSimplified" || system == "ChineseTraditional";
    // This is the last resort: if the chosen file fails as well, the table stays empty and no
    // further language is tried.
    _localization = chinese ? DefaultChineseLocalization : DefaultLocalizationName;
    std::string problem;
    localizationLibrary = LoadLocalizeFileHelper(&problem);
    if (!localizationLibrary)
        platform::Log::Warning("Default language \"" + _localization + "\": " + problem +
                               "; texts show as missing keys");
    UpdateGlyphs();
    platform::PlayerPrefs::SetString(PreferenceKey, _localization);
    OnChangeLocalization.Invoke();
}

// Decode moves `at` forward, which is why the loop has no step of its own. The scan stops at the
// first match: U+4E2D is above the limit and gives true, while Cyrillic U+0416 is below it and the
// scan goes on.
bool LocalizationService::NeedsCjkGlyphs(const Table& table) {
    for (const auto& [key, text] : table.texts)
        for (size_t at = 0; at < text.size();)
            // From the CJK radicals on: ideographs, kana, Hangul and the full-width forms.
            if (platform::Utf8::Decode(text, at) >= 0x2E80) return true;
    return false;
}

void LocalizationService::UpdateGlyphs() {
    bool cjk = localizationLibrary && NeedsCjkGlyphs(*localizationLibrary);
    std::string texts;
    // The texts are joined only for a CJK table. Otherwise, or with no table, the UI gets false
    // and an empty string.
    if (cjk)
        for (const auto& [key, text] : localizationLibrary->texts)
            texts += text;
    platform::UiContext::Get().SetCjkGlyphs(cjk, texts);
}

std::string LocalizationService::ErrorKeyText(const std::string& key) {
    return "[ERROR KEY " + key + "]";
}

std::string LocalizationService::GetTextByKey(const std::string& key) const {
    return GetTextByKeyWithLocalize(key, _localization);
}

std::string LocalizationService::GetTextByKeyWithLocalize(const std::string& key,
                                                          const std::string& localize) const {
    // The language name is only checked for being empty; the lookup below uses the loaded table
    // whatever name is given.
    if (key.empty() || localize.empty()) return EmptyText;
    if (localizationLibrary) {
        auto found = localizationLibrary->texts.find(key);
        if (found != localizationLibrary->texts.end()) return found->second;
    }
    return ErrorKeyText(key);
}

std::vector<std::string> LocalizationService::GetLocalizations() const {
    return localizationLibrary ? localizationLibrary->keys : std::vector<std::string>{};
}

std::vector<std::string> LocalizationService::GetLocalizationKeys() {
    // This works without an instance, since the name and the loader are static; a file that cannot
    // be used gives an empty list.
    std::optional<Table> table = LoadLocalizeFileHelper(nullptr);
    return table ? table->keys : std::vector<std::string>{};
}

LocalizationService::Table LocalizationService::ParseLocalizeFile(std::string_view text) {
    Table table;
    auto grid = CSVReader::SplitCsvGrid(text);
    // The first line is a header.
    for (size_t row = 1; row < grid.size(); ++row) {
        const auto& cells = grid[row];
        if (cells.empty() || cells[0].empty()) continue;
        const std::string& key = cells[0];
        // The first non-empty cell after the key becomes its text: "a,,x" stores x. With "a,x,y",
        // x is stored and y is logged as a repeat of the key.
        for (size_t column = 1; column < cells.size(); ++column) {
            if (cells[column].empty()) continue;
            if (table.texts.count(key)) {
                platform::Log::Error("Key " + key + " already exist");
                continue;
            }
            // Both containers grow together, so `keys` holds each stored key once. A key whose
            // cells are all empty is in neither and looks up as missing.
            table.texts.emplace(key, cells[column]);
            table.keys.push_back(key);
        }
    }
    return table;
}

} // namespace ZQ::Localization

#pragma once

#include "base/MonoSingleton.h"
#include "platform/core/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZQ::Localization {

/// Turns text keys into the player's language. One table per language, read from
/// "Localization/<name>.txt"; the language comes from the preference "localization" or the
/// system's language, with "English" (or "Chinese" on a Chinese system) as the fallback.
class LocalizationService : public MonoSingleton<LocalizationService> {
    GW_OBJECT(LocalizationService, platform::Behaviour)
public:
    static inline const std::string DefaultLocalizationName = "English";
    static inline const std::string DefaultChineseLocalization = "Chinese";
    static inline std::string LocalizationPath = "Localization/";
    /// Language files are text resources with this ending.
    static inline const std::string FileExtension = ".txt";
    static inline const std::string PreferenceKey = "localization";

    /// A language's table: texts by key, and the keys in file order.
    struct Table {
        std::unordered_map<std::string, std::string> texts;
        std::vector<std::string> keys;
    };

    /// Called after every change of language.
    platform::Event<> OnChangeLocalization;
    std::optional<Table> localizationLibrary;

    void Awake() override;

    /// The text of a key: "[EMPTY]" for an empty key (or no language), "[ERROR KEY <key>]"
    /// for a key the table lacks.
    std::string GetTextByKey(const std::string& key) const;
    /// The same lookup, with the empty-check made on the given language name.
    std::string GetTextByKeyWithLocalize(const std::string& key, const std::string& localize) const;

    static const std::string& Localization() { return _localization; }
    /// Switches the language (see the class comment for the fallback) and notifies.
    void SetLocalization(const std::string& name);
    static std::string LocalizationFilePath() { return LocalizationPath + _localization; }

    /// The keys of the current table, in file order.
    std::vector<std::string> GetLocalizations() const;
    /// Reads the current language's file afresh and gives its keys.
    static std::vector<std::string> GetLocalizationKeys();

    /// The table of a language file's text; duplicate keys are logged, the first text wins.
    static Table ParseLocalizeFile(std::string_view text);
    /// True for a name that may name a language file: letters, digits, spaces, '_' and '-'.
    /// Anything else (a separator, "..") would make the name a path of its own.
    static bool IsValidLanguageName(std::string_view name);
    /// Whether a table's texts use Chinese, Japanese or Korean characters (the UI's main font
    /// has none of them).
    static bool NeedsCjkGlyphs(const Table& table);
    /// "[ERROR KEY <key>]".
    static std::string ErrorKeyText(const std::string& key);
    static inline const std::string EmptyText = "[EMPTY]";

private:
    void Initialize();
    static std::string GetLocalization();
    /// The table of the current language, or none when its name is refused or its file is
    /// missing, unreadable or empty. `problem`, when given, says which, and a file that is not
    /// UTF-8 is warned about.
    static std::optional<Table> LoadLocalizeFileHelper(std::string* problem);
    void LoadDefault();
    /// Asks the UI for the glyphs the current table's texts use.
    void UpdateGlyphs();

    static inline std::string _localization = "English";
};

} // namespace ZQ::Localization

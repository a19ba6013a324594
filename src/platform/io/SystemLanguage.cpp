/*
 * Maps a locale string to an English language name by cutting out its language part, lower-casing
 * it and looking it up in a fixed table. The environment lookup only chooses which string to
 * parse, so the fallback names are decided in one place. Nothing is cached; each call reads the
 * environment again.
 */
#include "platform/io/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Language codes (ISO 639-1, plus the older codes some systems still use) and their names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 43> LANGUAGE_NAMES{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},  {"no", "Norwegian"},  {"nl", "Dutch"},      {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

// Handles ASCII letters only, so the result does not depend on the C locale in force, as
// std::tolower would.
char ToLower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

} // namespace

std::string SystemLanguageFromLocale(std::string_view locale) {
    // A locale reads language[_territory][.codeset][@modifier]; only the language matters.
    std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty()) return "English";
    // Tested before lower-casing, so the match is case-sensitive; "C.UTF-8" has already been cut
    // to "C" here.
    if (language == "C" || language == "POSIX") return "English";
    std::string code;
    for (char character : language)
        code += ToLower(character);
    // The whole code must match: "PT_br" becomes "pt" and gives "Portuguese", while "fil" does not
    // match "fi".
    for (const auto& [knownCode, name] : LANGUAGE_NAMES)
        if (knownCode == code) return std::string(name);
    return "Unknown";
}

std::string SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides, even when its language is unknown; later ones are
        // then not tried.
        if (value && *value) return SystemLanguageFromLocale(value);
    }
    return SystemLanguageFromLocale("");
}

} // namespace platform

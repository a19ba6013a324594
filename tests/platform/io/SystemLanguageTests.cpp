/*
 * Checks how a POSIX locale string becomes an English language name. One test hands strings
 * straight to the parser; the other sets environment variables and asks for the system language,
 * which covers the choice between the variables.
 */
#include "IoTestSupport.h"

#include "platform/io/SystemLanguage.h"

using platform::SystemLanguage;
using platform::SystemLanguageFromLocale;
using platform::testing::ScopedEnvironment;

namespace {

TEST(SystemLanguage, LocaleGivesTheLanguageByItsCode) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // Territory, encoding and modifier after the code make no difference, nor does letter case:
    // KO_kr is Korean. C, POSIX and the empty string mean English, but english is Unknown, since
    // the whole part before the separators must be a known code.
    const Case cases[] = {
        {"zh_CN.UTF-8", "Chinese"},
        {"zh_TW", "Chinese"},
        {"ru_RU", "Russian"},
        {"en_US.UTF-8", "English"},
        {"de", "German"},
        {"pt_BR.UTF-8@euro", "Portuguese"},
        {"uk_UA.utf8", "Ukrainian"},
        {"fr_FR@euro", "French"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"no_NO", "Norwegian"},
        {"ja_JP.eucJP", "Japanese"},
        {"KO_kr", "Korean"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"", "English"},
        {"xx_YY", "Unknown"},
        {"hi_IN", "Unknown"},
        {"english", "Unknown"},
        {"e", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
}

TEST(SystemLanguage, EnvironmentIsReadInThePosixOrder) {
    ScopedEnvironment environment({"LC_ALL", "LC_MESSAGES", "LANG"});
    using Value = std::optional<std::string>;
    struct Case {
        Value lcAll, lcMessages, lang;
        const char* expected;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "de_DE", "fr_FR", "Russian"},
        {"", "de_DE", "fr_FR", "German"}, // an empty variable counts as unset
        {{}, {}, "fr_FR", "French"},
        {{}, {}, {}, "English"},
    };
    for (const Case& c : cases) {
        // All three variables are set for every case, so no value is left over from the case
        // before.
        ScopedEnvironment::Set("LC_ALL", c.lcAll);
        ScopedEnvironment::Set("LC_MESSAGES", c.lcMessages);
        ScopedEnvironment::Set("LANG", c.lang);
        EXPECT_EQ(SystemLanguage(), c.expected);
    }
}

} // namespace

#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The English name of the language of a POSIX locale ("ru_RU.UTF-8" gives "Russian"). The
/// C and POSIX locales and an empty one give "English"; a language the game does not know
/// gives "Unknown".
std::string SystemLanguageFromLocale(std::string_view locale);

/// The language of the player's system, from the first non-empty of LC_ALL, LC_MESSAGES and
/// LANG, the order in which the C library itself picks the language of messages.
std::string SystemLanguage();

} // namespace platform

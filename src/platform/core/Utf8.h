#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// UTF-8 as texts arrive from files: decoding that never fails and cleaning for places that
/// must hold valid UTF-8 (JSON, the debug overlay).
class Utf8 {
public:
    /// The code point starting at `at`, which moves past it. A sequence that is not valid
    /// UTF-8 (a stray byte, a cut-off sequence, an overlong form, a surrogate) gives
    /// REPLACEMENT and moves on by one byte, so that the next valid character is kept;
    /// `valid` (when given) tells which of the two happened.
    static char32_t Decode(std::string_view text, size_t& at, bool* valid = nullptr);
    static bool IsValid(std::string_view text);
    /// The text with every invalid sequence replaced by U+FFFD.
    static std::string Valid(std::string_view text);
    static void Append(std::string& text, char32_t codePoint);

    static constexpr char32_t REPLACEMENT = 0xFFFD;
};

} // namespace platform

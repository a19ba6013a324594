/*
 * Decodes, checks and encodes UTF-8. IsValid and Valid both walk a text with Decode and rely on it
 * moving `at` forward on every path, which is what ends their loops. Append is the reverse step,
 * and Valid joins the two to rewrite a damaged text.
 */
#include "platform/core/Utf8.h"

namespace platform {

char32_t Utf8::Decode(std::string_view text, size_t& at, bool* valid) {
    if (valid) *valid = true;
    const auto invalid = [&] {
        if (valid) *valid = false;
        ++at;
        return REPLACEMENT;
    };
    // Where char is signed, a byte such as 0xC3 would be negative and pass for ASCII below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs `at` to be inside the text; the loops below check that before each call.
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length = 0;
    char32_t codePoint = 0;
    // The lowest code point that needs this length: 0xC0 0x80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    }
    // Length is still 0 for a stray continuation byte or a lead of 0xF8 and above.
    if (length == 0 || at + length > text.size()) return invalid();
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return invalid();
        // Each continuation byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters; decoders that accept them let one
    // text compare unequal to itself.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return invalid();
    at += length;
    return codePoint;
}

bool Utf8::IsValid(std::string_view text) {
    bool valid = true;
    for (size_t at = 0; at < text.size() && valid;)
        Decode(text, at, &valid);
    return valid;
}

void Utf8::Append(std::string& text, char32_t c) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Valid(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string valid;
    // A replaced byte grows from one to three, so the spare 8 covers four replacements before
    // reallocating.
    valid.reserve(text.size() + 8);
    for (size_t at = 0; at < text.size();)
        Append(valid, Decode(text, at));
    return valid;
}

} // namespace platform

// Texts from files in other encodings: every invalid sequence becomes one replacement
// character and the valid characters around it are kept.
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

using platform::Utf8;

TEST(Utf8, InvalidSequencesAreReplacedAndTheRestKept) {
    const std::string R = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        const char* what;
        std::string text;
        std::string valid;
    };
    // Each byte that cannot be decoded gets its own replacement, so the cut pair E4 B8 yields two
    // and the four bytes beyond the range yield four. The stray byte's literal is split because a
    // hex escape would otherwise take the following b as another digit.
    const Case cases[] = {
        {"ASCII", "Start", "Start"},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x9A\x9C",
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x9A\x9C"},
        {"a Latin-1 letter", "Caf\xE9 au lait", "Caf" + R + " au lait"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a" + R + "b"},
        {"a sequence cut by the end", "ab\xE4\xB8", "ab" + R + R},
        {"a sequence cut by ASCII", "\xE4\xB8x", R + R + "x"},
        {"an overlong slash", "\xC0\xAF", R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"a replacement character itself is valid", R, R},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8::Valid(c.text), c.valid);
        // Text counts as valid exactly when repair would leave it unchanged, which includes text
        // already holding U+FFFD.
        EXPECT_EQ(Utf8::IsValid(c.text), c.text == c.valid);
        EXPECT_TRUE(Utf8::IsValid(Utf8::Valid(c.text)));
    }
    size_t at = 0;
    // Decode moves the index past the three bytes it read, leaving it on the exclamation mark.
    EXPECT_EQ(Utf8::Decode("\xE4\xB8\xAD!", at), U'\u4E2D');
    EXPECT_EQ(at, 3u);
}

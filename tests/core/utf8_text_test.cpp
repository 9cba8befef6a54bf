// UTF-8 from outside: what is well formed, how many characters, and mending what is not.
#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

// Each byte that fits no well-formed character counts as one character and is mended to one
// U+FFFD. "a" followed by two bytes of a cut three-byte character therefore has length 3 and mends
// to "a" and two replacements.
TEST(Utf8Text, CountsCharactersAndMendsStrayBytes) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string text;
        bool valid;
        std::size_t characters;
        std::string mended;
    };
    const Case cases[] = {
        {"ASCII", "BQ3AXK9D", true, 8, "BQ3AXK9D"},
        {"Greek Beta", "BQ3AXK9\xCE\x92", true, 8, "BQ3AXK9\xCE\x92"},
        {"zero-width space", "BQ3A\xE2\x80\x8BXK9D", true, 9, "BQ3A\xE2\x80\x8BXK9D"},
        {"four bytes", "\xF0\x9F\x98\x80", true, 1, "\xF0\x9F\x98\x80"},
        {"stray 0xFF", "a\xFF", false, 2, "a" + kReplacement},
        {"cut at the end", "a\xE2\x80", false, 3, "a" + kReplacement + kReplacement},
        {"overlong", "\xC0\xAF", false, 2, kReplacement + kReplacement},
        {"surrogate", "\xED\xA0\x80", false, 3, kReplacement + kReplacement + kReplacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, 4,
         kReplacement + kReplacement + kReplacement + kReplacement},
        {"empty", "", true, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8Text::IsValid(c.text), c.valid) << c.what;
        EXPECT_EQ(Utf8Text::Length(c.text), c.characters) << c.what;
        EXPECT_EQ(Utf8Text::Valid(c.text), c.mended) << c.what;
        // Mending must give well-formed text for every row, those that were valid from the start
        // included.
        EXPECT_TRUE(Utf8Text::IsValid(Utf8Text::Valid(c.text))) << c.what;
    }
    // The limit counts characters, not bytes: one character of this five-byte text is the two
    // bytes of the first Beta.
    EXPECT_EQ(Utf8Text::Prefix("\xCE\x92\xCE\x92x", 1), "\xCE\x92");
}

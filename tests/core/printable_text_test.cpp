// Outside text quoted in messages: escaped and cut short.
#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndCutsLongText) {
    struct Case {
        std::string raw;
        std::size_t max;
        std::string shown;
    };
    const Case cases[] = {
        {"plain words", 40, "plain words"},
        {"", 40, ""},
        {"tab\there", 40, "tab\\x09here"},
        {"\x1b[2J\r\n", 40, "\\x1B[2J\\x0D\\x0A"},
        {"del\x7f", 40, "del\\x7F"},
        {std::string("nul\0end", 7), 40, "nul\\x00end"},
        {"caf\xc3\xa9", 40, "caf\\xC3\\xA9"},
        {std::string(41, 'a'), 40, std::string(40, 'a') + "\xE2\x80\xA6"},
        {std::string(40, 'a'), 40, std::string(40, 'a')},
        // The cut counts characters as shown, so an escaped byte counts once.
        {"\x01\x02\x03", 2, "\\x01\\x02\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableText(c.raw, c.max), c.shown) << c.shown;
    }
}

// Reasons are cut to 200 characters wherever they go, counted as characters and never through
// the middle of one; an uncut reason comes back as it was.
TEST(PrintableText, ReasonsAreCutToTwoHundredCharacters) {
    const std::string beta = "\xCE\x92";
    struct Case {
        const char* what;
        std::string reason;
        std::string cut;
    };
    const Case cases[] = {
        {"short", "not a population file", "not a population file"},
        {"exactly 200", std::string(200, '9'), std::string(200, '9')},
        {"one more", std::string(201, '9'), std::string(199, '9') + "\xE2\x80\xA6"},
        {"60 MB of digits", std::string(60u << 20, '9'), std::string(199, '9') + "\xE2\x80\xA6"},
        {"two-byte characters",
         [&] {
             std::string text;
             for (int i = 0; i < 300; ++i) {
                 text += beta;
             }
             return text;
         }(),
         [&] {
             std::string text;
             for (int i = 0; i < 199; ++i) {
                 text += beta;
             }
             return text + "\xE2\x80\xA6";
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutReason(c.reason), c.cut) << c.what;
    }
}

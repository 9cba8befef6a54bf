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

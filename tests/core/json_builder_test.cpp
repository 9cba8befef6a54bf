// JsonBuilder: the text of every number, string and nesting the game's JSON files and its
// --dump state are made of.
#include "core/json_builder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The type of the member pointer picks between this overload and the double one, so the method a
// caller names decides how its argument is passed. The builder is new for each number, so no
// earlier entry can put a comma in front of the text.
std::string Written(void (JsonBuilder::*write)(float), float value) {
    JsonBuilder json;
    (json.*write)(value);
    return json.text;
}

std::string Written(void (JsonBuilder::*write)(double), double value) {
    JsonBuilder json;
    (json.*write)(value);
    return json.text;
}

// 64 bytes leave ample room: the longest text %.17g makes of a double, such as
// -1.7976931348623157e+308, has 24 characters.
std::string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Floats and doubles of every kind: whole, fractional, tiny, huge, subnormal, negative zero.
const std::vector<double> kValues = {0.0,
                                     -0.0,
                                     1.0,
                                     0.1,
                                     -2.5,
                                     1447.0,
                                     55.86191940307617,
                                     1.0 / 3.0,
                                     4.08,
                                     1e-7,
                                     123456789.0,
                                     1e20,
                                     -3.4e38,
                                     1e-40,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<double>::min(),
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::denorm_min()};

}  // namespace

TEST(JsonBuilderTest, NumbersHaveTheirExpectedText) {
    struct Case {
        const char* what;
        std::string text;
        const char* want;
    };
    // The float nearest to 0.1 is about 0.10000000149. The shortest form stops at 0.1, which is
    // enough to find that float again, while nine digits show the difference as 0.100000001. A
    // whole number gains no zeros from the longer form: 1447 stays 1447.
    const Case cases[] = {
        {"shortest float", Written(&JsonBuilder::Float, 0.1f), "0.1"},
        {"shortest double", Written(&JsonBuilder::Double, 0.1), "0.1"},
        {"all digits of a float", Written(&JsonBuilder::FloatAllDigits, 0.1f), "0.100000001"},
        {"all digits of a double", Written(&JsonBuilder::DoubleAllDigits, 0.1),
         "0.10000000000000001"},
        {"a whole float, all digits", Written(&JsonBuilder::FloatAllDigits, 1447.0f), "1447"},
        {"a huge float, all digits", Written(&JsonBuilder::FloatAllDigits, 1e20f),
         "1.00000002e+20"},
        {"a huge float, shortest", Written(&JsonBuilder::Float, 1e20f), "1e+20"},
        {"negative zero", Written(&JsonBuilder::FloatAllDigits, -0.0f), "-0"},
    };
    for (const Case& c : cases) {
        // One side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(c.text, c.want) << c.what;
    }
}

// The all-digits forms are the text printf's %.9g and %.17g always gave the dump: the same
// bytes, and (unlike printf) whatever the locale.
TEST(JsonBuilderTest, AllDigitsMatchPrintfsFixedPrecision) {
    for (double value : kValues) {
        const auto single = static_cast<float>(value);
        // The largest double has no finite float. For an infinity the builder writes null and
        // printf writes inf, so such a value is compared in its double form alone.
        if (std::isfinite(single)) {
            EXPECT_EQ(Written(&JsonBuilder::FloatAllDigits, single),
                      Printed("%.9g", static_cast<double>(single)))
                << value;
        }
        EXPECT_EQ(Written(&JsonBuilder::DoubleAllDigits, value), Printed("%.17g", value)) << value;
    }
}

// Whatever the form, the text reads back as the very same number, bit for bit.
TEST(JsonBuilderTest, EveryFormReadsBackExactly) {
    for (double value : kValues) {
        const auto single = static_cast<float>(value);
        // The float and double methods have different pointer types and cannot share one list,
        // hence the two loops.
        for (auto write : {&JsonBuilder::Float, &JsonBuilder::FloatAllDigits}) {
            if (!std::isfinite(single)) {
                continue;
            }
            const std::string text = Written(write, single);
            float back = 0.0f;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
            // The whole text must be consumed, or a number read from just its beginning could
            // pass. The text is kept in a variable because result.ptr points into it.
            ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
            // Comparing bytes tells -0 from 0, which == takes for equal; a lost minus sign would
            // otherwise go unnoticed.
            EXPECT_EQ(std::memcmp(&back, &single, sizeof back), 0) << text;
        }
        for (auto write : {&JsonBuilder::Double, &JsonBuilder::DoubleAllDigits}) {
            const std::string text = Written(write, value);
            double back = 0.0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
            EXPECT_EQ(std::memcmp(&back, &value, sizeof back), 0) << text;
        }
    }
}

// JSON has no NaN or infinities: every form writes null rather than a file no reader takes.
TEST(JsonBuilderTest, NumbersThatAreNotFiniteAreNull) {
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : floats) {
        EXPECT_EQ(Written(&JsonBuilder::Float, value), "null") << value;
        EXPECT_EQ(Written(&JsonBuilder::FloatAllDigits, value), "null") << value;
        // Widening keeps NaN and the infinities as they are, so the same three floats serve for
        // the double forms.
        EXPECT_EQ(Written(&JsonBuilder::Double, double{value}), "null") << value;
        EXPECT_EQ(Written(&JsonBuilder::DoubleAllDigits, double{value}), "null") << value;
    }
}

TEST(JsonBuilderTest, StringsAreQuotedAndEscaped) {
    struct Case {
        const char* what;
        std::string value;
        const char* want;
    };
    // Two literals need their odd spelling. The control characters come with a length of 6, or the
    // zero byte would end the string after four. The stray bytes are split into two literals
    // because a hex escape swallows the hex digits that follow it, and b is one.
    const Case cases[] = {
        {"plain", "Tavo", R"("Tavo")"},
        {"empty", "", R"("")"},
        {"quote and backslash", R"(Old "Quick" \ Dara)", R"("Old \"Quick\" \\ Dara")"},
        {"control characters", std::string("a\n\t\x1b\0b", 6), R"("a\u000a\u0009\u001b\u0000b")"},
        {"delete", "\x7f", R"("\u007f")"},
        {"UTF-8 as it is", "Mirek \xC5\xBD", "\"Mirek \xC5\xBD\""},
        {"four bytes as they are", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        // What is not UTF-8 comes out as U+FFFD, one for each stray byte.
        {"stray bytes",
         "a\xFF"
         "b\xC3",
         "\"a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\""},
        {"cut character", "\xE2\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        JsonBuilder json;
        json.String(c.value);
        EXPECT_EQ(json.text, c.want) << c.what;
    }
}

TEST(JsonBuilderTest, NestingPutsCommasOnlyBetweenSiblings) {
    JsonBuilder json;
    json.BeginObject();
    // A key and its value make one entry: the comma goes before the next key, and none comes
    // between the colon and the value.
    json.Key("empty");
    json.BeginObject();
    json.EndObject();
    json.Key("list");
    json.BeginArray();
    json.Integer(-3);
    // The largest 64-bit number must go out as an integer; passed through a double it would round
    // up to 18446744073709551616.
    json.Unsigned(18446744073709551615u);
    json.BeginArray();
    json.EndArray();
    // The inner array has just closed without entries, yet a comma is due here: closing a level
    // must bring back the outer list's own state, which already has three entries.
    json.Null();
    json.EndArray();
    json.Key("ok");
    json.Bool(true);
    json.EndObject();
    EXPECT_EQ(json.text, R"({"empty":{},"list":[-3,18446744073709551615,[],null],"ok":true})");
}

// NewLine puts the next entry, after its comma, or the closing bracket on a line of its own.
TEST(JsonBuilderTest, NewLineStartsTheNextEntryOnALineOfItsOwn) {
    JsonBuilder json;
    json.BeginArray();
    for (int i = 1; i <= 2; ++i) {
        // What a new line turns into depends on the call after it. Before the first entry it is a
        // bare line break; before the second, the comma of that entry comes first and then the
        // break, so lines end with commas and do not begin with them.
        json.NewLine();
        json.Integer(i);
    }
    // No entry follows this one, so the closing bracket gets its own line and the 2 before it no
    // comma.
    json.NewLine();
    json.EndArray();
    EXPECT_EQ(json.text, "[\n1,\n2\n]");
}

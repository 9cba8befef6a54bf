// The JSON reader: strict about what it takes, exact about what it decodes, bounded in depth and
// size.
#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonReaderTest, DecodesValuesKeepingNumbersAsWritten) {
    JsonValue value;
    std::string reason;
    ASSERT_TRUE(JsonReader::Parse(
        " {\"a\": [1, -0.5e+3, 123456789012345678901234567890, true, false, null],\n"
        "  \"s\": \"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\", \"e\": {}, \"l\": []} ",
        value, reason))
        << reason;
    ASSERT_TRUE(value.IsObject());
    const JsonValue* a = value.Find("a");
    ASSERT_NE(a, nullptr);
    // The size is asserted because the items are then reached by index, which would run past the
    // end of a shorter list.
    ASSERT_EQ(a->items.size(), 6u);
    EXPECT_EQ(a->items[1].text, "-0.5e+3");
    // Thirty digits fit neither a 64-bit integer nor a double exactly, so this holds only while
    // numbers stay text.
    EXPECT_EQ(a->items[2].text, "123456789012345678901234567890");
    EXPECT_TRUE(a->items[3].IsBool() && a->items[3].boolean);
    EXPECT_TRUE(a->items[5].IsNull());
    // The escape 00e9 becomes the two bytes C3 A9. The pair d83d, de00 is one character: 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
    EXPECT_EQ(value.Find("s")->text, "q\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_TRUE(value.Find("e")->IsObject());
    EXPECT_TRUE(value.Find("l")->IsArray());
    EXPECT_EQ(value.Find("missing"), nullptr);
}

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A large object with its first key repeated at the end, found by the sorted check.
std::string LargeObjectWithRepeatedKey() {
    // Keys k0 to k9 take 7 characters each with value and comma, k10 to k39 take 9, so with the
    // opening brace 1 + 70 + 270 = 341 come before the repeated key. That key and its value fill
    // columns 342 to 347, and the error is expected at 348, the closing brace. In the small object
    // of the cases below it is expected at the second key itself, column 8.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    return text + "\"k0\":1}";
}

TEST(JsonReaderTest, RefusesWhatIsNotStrictJsonWithWhereItFailed) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Text that stops early is told apart from text that is wrong, and carries no position. The
    // bytes E2 82 show both: at the very end they may be a character cut short, but followed by a
    // quote they are not UTF-8. Columns count from 1 and point at what broke the rule, so [1,]
    // fails at its bracket in column 4; a lone surrogate is reported just after its escape.
    const Case cases[] = {
        {"", "the text ends too soon (a value is missing): cut short?"},
        {"{\"a\": [1, 2", "the text ends too soon (not JSON: ',' or ']' is missing): cut short?"},
        {"{\"a\": \"abc", "the text ends too soon (a string is not closed): cut short?"},
        {"\"abc\\", "the text ends too soon (a string is not closed): cut short?"},
        {"[\"\xE2\x82", "the text ends too soon (a string is not closed): cut short?"},
        {"{\"a\":1}\n{", "text goes on after the JSON value at line 2, column 1"},
        {"[1,]", "not JSON: unexpected character at line 1, column 4"},
        {"[01]", "not JSON: ',' or ']' is missing at line 1, column 3"},
        {"[1.]", "not JSON: a digit must follow '.' at line 1, column 4"},
        {"[1e]", "not JSON: the exponent has no digits at line 1, column 4"},
        {"[+1]", "not JSON: unexpected character at line 1, column 2"},
        {"[NaN]", "not JSON: unexpected character at line 1, column 2"},
        {"// note\n{}", "not JSON: unexpected character at line 1, column 1"},
        {"{'a': 1}", "not JSON: a key is missing at line 1, column 2"},
        {"{\"a\" 1}", "not JSON: ':' is missing at line 1, column 6"},
        {"[tru]", "not JSON: unknown word at line 1, column 2"},
        {"[\"a\tb\"]", "not JSON: a control character inside a string at line 1, column 4"},
        {"[\"\\x\"]", "not JSON: unknown escape at line 1, column 4"},
        {"[\"\\u12g4\"]", "not JSON: bad \\u escape at line 1, column 7"},
        {"[\"\\udc00\"]", "not JSON: a lone low surrogate at line 1, column 9"},
        {"[\"\\ud800x\"]", "not JSON: a high surrogate without its pair at line 1, column 9"},
        {"[\"\xC0\xAF\"]", "not UTF-8 text at line 1, column 3"},
        {"[\"\xED\xA0\x80\"]", "not UTF-8 text at line 1, column 3"},
        {"[\"\xF4\x90\x80\x80\"]", "not UTF-8 text at line 1, column 3"},
        {"[\"\xE2\x82\"]", "not UTF-8 text at line 1, column 3"},
        {"{\"a\":1,\"a\":2}", "a key appears twice in one object at line 1, column 8"},
        {LargeObjectWithRepeatedKey(), "a key appears twice in one object at line 1, column 348"},
        {Nested(JsonReader::kMaxDepth + 1), "nested too deeply at line 1, column 65"},
    };
    for (const Case& c : cases) {
        JsonValue value;
        std::string reason;
        EXPECT_FALSE(JsonReader::Parse(c.text, value, reason)) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
    JsonValue value;
    std::string reason;
    // The limit itself is still allowed; one bracket more is refused above.
    EXPECT_TRUE(JsonReader::Parse(Nested(JsonReader::kMaxDepth), value, reason)) << reason;
}

TEST(JsonReaderTest, RefusesMoreValuesThanAllowed) {
    JsonValue value;
    std::string reason;
    // The array counts as a value too: three numbers make 4 and just fit, while the fourth number
    // is the fifth value and is refused where it stands, in column 8.
    EXPECT_TRUE(JsonReader::Parse("[1,2,3]", value, reason, 4)) << reason;
    EXPECT_FALSE(JsonReader::Parse("[1,2,3,4]", value, reason, 4));
    EXPECT_EQ(reason, "too many values at line 1, column 8");
}

}  // namespace

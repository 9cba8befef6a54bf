/*
 * Checks the quoting of a single field value and the replacing of one field, counted from 0, in a
 * separated line. The same edit is tested in two forms: one changes a std::string in place, the
 * other a char buffer of fixed capacity. Both report a result code, and the refusal tests also
 * check that a refused edit leaves the text as it was.
 */
#include "app/delimited_field.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

TEST(QuoteField, QuotesOnlyWhenTheValueWouldBreakTheLine) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // The separator here is a blank, so a blank or a quote in the value forces quoting, and inner
    // quotes are doubled: a lone quote becomes four, two around the doubled one. An empty value
    // stays empty.
    const Case cases[] = {
        {"https://www.kelvarn.example/", "https://www.kelvarn.example/"},
        {"two words", "\"two words\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteField(c.value, ' ', '"'), c.expected) << c.value;
    }
}

TEST(SetDelimitedField, EditsFieldsLikeTheLinkCommandNeeds) {
    struct Case {
        const char* line;
        char separator;
        const char* value;
        int field;
        const char* expected;
    };
    // Fields missing before the target are added empty: field 5 of "a,b,c" needs empty fields 3
    // and 4 first. Trailing separators are dropped: emptying field 1 of "a,b," gives "a,,", which
    // ends as "a".
    const Case cases[] = {
        {"", ' ', "Explorer", 0, "Explorer"},
        {"Explorer", ' ', "https://a.example/", 1, "Explorer https://a.example/"},
        {"Explorer", ' ', "a b", 1, "Explorer \"a b\""},
        {"a,b,c", ',', "x", 1, "a,x,c"},
        {"a,b,c", ',', "x", 5, "a,b,c,,,x"},
        {"a,b,c", ',', "x", 0, "x,b,c"},
        {"a,b,c", ',', "x", 2, "a,b,x"},
        {"abc", ',', "x", 0, "x"},
        {"a,b,", ',', "", 1, "a"},
        {"Qa,bQ,c", ',', "x", 1, "Qa,bQ,x"},
        {",,,", ',', "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // A row containing Q uses Q as its quote character, so the comma in "Qa,bQ" does not split
        // the field and field 1 is "c".
        const char quote = std::strchr(c.line, 'Q') != nullptr ? 'Q' : '"';
        EXPECT_EQ(SetDelimitedField(line, c.separator, c.value, c.field, quote), kFieldSet)
            << c.line << " field " << c.field;
        EXPECT_EQ(line, c.expected) << c.line << " field " << c.field;
    }
}

TEST(SetDelimitedField, RefusesBadArgumentsAndLeavesTheLineAlone) {
    std::string line = "a,b";
    EXPECT_EQ(SetDelimitedField(line, ',', "x", -1, '"'), kFieldBadArguments);
    EXPECT_EQ(line, "a,b");
    // A field number so large that the working buffer would be absurd is refused, not wrapped.
    EXPECT_EQ(SetDelimitedField(line, ',', "x", INT_MAX, '"'), kFieldBadArguments);
    EXPECT_EQ(line, "a,b");
}

TEST(SetDelimitedFieldInBuffer, ChecksArgumentsAndCapacity) {
    char buffer[8] = "a,b";
    EXPECT_EQ(SetDelimitedFieldInBuffer(nullptr, ',', "x", 0, 8, '"', true), kFieldBadArguments);
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', nullptr, 0, 8, '"', true), kFieldBadArguments);
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', "x", 0, 0, '"', true), kFieldBadArguments);
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', "x", -2, 8, '"', true), kFieldBadArguments);
    EXPECT_STREQ(buffer, "a,b");

    // "a,b,xxxx" needs 9 bytes with its terminator: one too many for 8.
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', "xxxx", 2, 8, '"', false), kFieldTooLong);
    EXPECT_STREQ(buffer, "a,b");
    // A far field is refused by its size alone: the line of two thousand million separators
    // that it would need is never built.
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', "x", INT_MAX, 8, '"', false), kFieldTooLong);
    EXPECT_STREQ(buffer, "a,b");
    // Seven characters and the terminator fill the 8 bytes exactly.
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', "xxx", 2, 8, '"', false), kFieldSet);
    EXPECT_STREQ(buffer, "a,b,xxx");
}

TEST(SetDelimitedFieldInBuffer, TrimmingIsOptionalAndIgnoresQuotes) {
    char kept[16] = "a,b";
    EXPECT_EQ(SetDelimitedFieldInBuffer(kept, ',', "", 3, 16, '"', false), kFieldSet);
    EXPECT_STREQ(kept, "a,b,,");
    char trimmed[16] = "a,b";
    EXPECT_EQ(SetDelimitedFieldInBuffer(trimmed, ',', "", 3, 16, '"', true), kFieldSet);
    EXPECT_STREQ(trimmed, "a,b");
}

TEST(SetDelimitedFieldInBuffer, ReadsAnUnterminatedBufferOnlyUpToItsCapacity) {
    char buffer[4] = {'a', ',', 'b', 'c'};  // no terminator inside the capacity
    // The new text "a,x" and its terminator take all 4 bytes, so the result is terminated although
    // the input was not.
    EXPECT_EQ(SetDelimitedFieldInBuffer(buffer, ',', "x", 1, 4, '"', true), kFieldSet);
    EXPECT_STREQ(buffer, "a,x");
}

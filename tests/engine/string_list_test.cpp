/*
 * Checks how TStringList orders, finds and deletes entries that pair a text with a pointer. The
 * first constructor flag turns sorting on and the second makes comparison case sensitive; together
 * they decide where Add inserts and what IndexOf matches. Each test fills its own list, and the
 * tests about order compare all texts at once through one helper.
 */
#include "engine/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        out.push_back(list.Text(i));
    }
    return out;
}

}  // namespace

TEST(StringList, UnsortedAppendsAndFindsFromTheFront) {
    TStringList list(false, true);
    int a = 1, b = 2, c = 3;
    EXPECT_EQ(list.Add("b", &a), 0);
    EXPECT_EQ(list.Add("a", &b), 1);
    EXPECT_EQ(list.Add("b", &c), 2);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(list.IndexOf("b"), 0);
    EXPECT_EQ(list.IndexOf("B"), -1);
    EXPECT_EQ(list.IndexOfValue(&c), 2);
    // No entry was added with a null pointer, so null is simply a value that isn't found.
    EXPECT_EQ(list.IndexOfValue(nullptr), -1);
}

TEST(StringList, SortedPutsTheNewestFirstAmongEqualTexts) {
    TStringList list(true, true);
    int first = 1, second = 2, other = 3;
    list.Add("zbugbug", &first);
    list.Add("mouse cursor", &other);
    // The new entry goes before its equal: "mouse cursor" holds 0, the new "zbugbug" takes 1 and
    // the first one moves to 2.
    EXPECT_EQ(list.Add("zbugbug", &second), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"mouse cursor", "zbugbug", "zbugbug"}));
    EXPECT_EQ(list.Value(1), &second);
    EXPECT_EQ(list.IndexOf("zbugbug"), 1);
    EXPECT_EQ(list.IndexOf("zbug"), -1);
    // LowerBound gives the first entry not less than the text, so the prefix "zbug" lands on 1
    // where IndexOf finds nothing, and "zz" gives 3, the count.
    EXPECT_EQ(list.LowerBound("zbug"), 1);
    EXPECT_EQ(list.LowerBound("zz"), 3);
}

TEST(StringList, CaseRuleIsAPropertyOfTheList) {
    struct Case {
        bool caseSensitive;
        const char* lookup;
        int expected;
    };
    for (const Case& c : {Case{true, "Power", -1}, Case{false, "Power", 0}, Case{false, "POWER", 0},
                          Case{true, "power", 0}}) {
        TStringList list(false, c.caseSensitive);
        list.Add("power", nullptr);
        list.Add("mass", nullptr);
        EXPECT_EQ(list.IndexOf(c.lookup), c.expected) << c.lookup << " " << c.caseSensitive;
    }
    TStringList sortedFolded(true, false);
    sortedFolded.Add("b", nullptr);
    sortedFolded.Add("A", nullptr);
    sortedFolded.Add("a", nullptr);
    // With case folded, "a" equals "A" and the newest equal goes first, so "a" precedes "A".
    EXPECT_EQ(Texts(sortedFolded), (std::vector<std::string>{"a", "A", "b"}));
}

TEST(StringList, SortedOrderIsByteOrderWithHighBytesLast) {
    TStringList list(true, true);
    list.Add("\xE9t\xE9", nullptr);
    list.Add("Z", nullptr);
    list.Add("a", nullptr);
    // The bytes compare as unsigned: 0x5A, 0x61, 0xE9. As signed chars, 0xE9 would be negative and
    // sort first.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Z", "a", "\xE9t\xE9"}));
}

TEST(StringList, DeleteIgnoresIndicesOutOfRange) {
    TStringList list;
    list.Add("x", nullptr);
    list.Delete(-1);
    // With one entry, index 1 equals the count and is the first one past the end.
    list.Delete(1);
    EXPECT_EQ(list.Count(), 1);
    list.Delete(0);
    EXPECT_TRUE(list.Empty());
}

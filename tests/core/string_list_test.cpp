/*
 * Checks TStringList, a list of texts with pointers that either keeps its entries sorted or
 * appends them, under a case rule chosen at construction. Small tests pin single answers. The last
 * test then sends the same seeded operations to the list and to FlatList, a plain vector model,
 * and wants the same result from both; ExpectSameEntries compares the two entry by entry, through
 * reads by index and through WalkFrom.
 */
#include "core/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Copies the texts out in index order, so one literal can check both content and order; values are
// not looked at.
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
    // Only the addresses of these numbers matter: the list hands the pointers back and nothing
    // reads through them.
    int a = 1, b = 2, c = 3;
    EXPECT_EQ(list.Add("b", &a), 0);
    EXPECT_EQ(list.Add("a", &b), 1);
    EXPECT_EQ(list.Add("b", &c), 2);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "a", "b"}));
    // "b" stands at 0 and at 2; the search from the front must stop at 0.
    EXPECT_EQ(list.IndexOf("b"), 0);
    EXPECT_EQ(list.IndexOf("B"), -1);
    EXPECT_EQ(list.IndexOfValue(&c), 2);
    EXPECT_EQ(list.IndexOfValue(nullptr), -1);
}

TEST(StringList, SortedPutsTheNewestFirstAmongEqualTexts) {
    TStringList list(true, true);
    int first = 1, second = 2, other = 3;
    list.Add("zbugbug", &first);
    list.Add("mouse cursor", &other);
    // The list is "mouse cursor", "zbugbug" at this point. The lower bound of "zbugbug" is 1, so
    // the new entry goes in at 1 and pushes the older one to 2.
    EXPECT_EQ(list.Add("zbugbug", &second), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"mouse cursor", "zbugbug", "zbugbug"}));
    EXPECT_EQ(list.Value(1), &second);
    EXPECT_EQ(list.IndexOf("zbugbug"), 1);
    EXPECT_EQ(list.IndexOf("zbug"), -1);
    // A bound needs no equal entry: "zbug" is a prefix of "zbugbug" and so sorts just before it,
    // at 1, while "zz" sorts after everything and gives the count, 3.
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
    // With case folded "a" equals the "A" already at 0, so it lands in front of it as the newest,
    // though by bytes "A" would come first.
    sortedFolded.Add("a", nullptr);
    EXPECT_EQ(Texts(sortedFolded), (std::vector<std::string>{"a", "A", "b"}));
}

// The bytes must compare as unsigned: "Z" is 0x5A, "a" is 0x61 and the last text starts with 0xE9.
// Taken as a signed char, 0xE9 would be -23 and sort to the front.
TEST(StringList, SortedOrderIsByteOrderWithHighBytesLast) {
    TStringList list(true, true);
    list.Add("\xE9t\xE9", nullptr);
    list.Add("Z", nullptr);
    list.Add("a", nullptr);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Z", "a", "\xE9t\xE9"}));
}

TEST(StringList, DeleteIgnoresIndicesOutOfRange) {
    TStringList list;
    list.Add("x", nullptr);
    list.Delete(-1);
    // Index 1 equals the count, one past the only entry, which is the nearest miss on that side.
    list.Delete(1);
    EXPECT_EQ(list.Count(), 1);
    list.Delete(0);
    EXPECT_TRUE(list.Empty());
}

namespace {

// The list as it always behaved: one vector, sorted inserts at the lower bound (so the newest
// of equal texts first), erase in place. The blocked list must agree with it on every answer.
class FlatList {
  public:
    FlatList(bool sorted, bool caseSensitive) : rules_(sorted, caseSensitive) {}

    // In a sorted list a, b, b, c the lower bound of "b" is 1 and the upper bound is 3, so the
    // equal entries are those from 1 up to but not including 3.
    int LowerBound(std::string_view text) const {
        return Bound(text, [](int order) { return order < 0; });
    }
    int UpperBound(std::string_view text) const {
        return Bound(text, [](int order) { return order <= 0; });
    }
    int Add(std::string_view text, void* value) {
        const int index = rules_.Sorted() ? LowerBound(text) : Count();
        entries_.insert(entries_.begin() + index, TStringList::Entry{std::string(text), value});
        return index;
    }
    int IndexOf(std::string_view text) const {
        if (rules_.Sorted()) {
            // The lower bound is the first equal entry if there is one. It can also be the count,
            // so the range is tested before the entry is read.
            const int i = LowerBound(text);
            return i < Count() &&
                           rules_.Compare(entries_[static_cast<std::size_t>(i)].text, text) == 0
                       ? i
                       : -1;
        }
        for (int i = 0; i < Count(); ++i) {
            if (rules_.Compare(entries_[static_cast<std::size_t>(i)].text, text) == 0) {
                return i;
            }
        }
        return -1;
    }
    int IndexOfValue(const void* value) const {
        for (int i = 0; i < Count(); ++i) {
            if (entries_[static_cast<std::size_t>(i)].value == value) {
                return i;
            }
        }
        return -1;
    }
    void Delete(int index) {
        // The random run passes -1 and the count on purpose, so the model has to ignore them just
        // as the list does.
        if (index >= 0 && index < Count()) {
            entries_.erase(entries_.begin() + index);
        }
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    // No range check here: callers must keep the index from 0 to Count() - 1.
    const TStringList::Entry& At(int index) const {
        return entries_[static_cast<std::size_t>(index)];
    }
    void SetValue(int index, void* value) {
        entries_[static_cast<std::size_t>(index)].value = value;
    }
    void Clear() { entries_.clear(); }

  private:
    // The first position where the entry's order against the text fails the test.
    template <typename Before>
    int Bound(std::string_view text, Before before) const {
        // Entries in insertion order cannot be bisected, so both bounds are 0. The random run
        // compares the bounds of unsorted lists too, which holds TStringList to the same answer.
        if (!rules_.Sorted()) {
            return 0;
        }
        // Bisecting needs the entries that pass the test to stand before those that fail. Add
        // keeps this by inserting at the lower bound, and SetValue never touches a text.
        const auto it = std::partition_point(
            entries_.begin(), entries_.end(),
            [&](const TStringList::Entry& e) { return before(rules_.Compare(e.text, text)); });
        return static_cast<int>(it - entries_.begin());
    }

    // Stays empty: it lends only its Sorted flag and its Compare. Both lists therefore order texts
    // by the same function, and the small tests above are what check that function's own answers.
    TStringList rules_;
    std::vector<TStringList::Entry> entries_;
};

// Reads the whole list in the order given: forwards, backwards or at random places, which
// takes the block search every way it can go.
void ExpectSameEntries(const TStringList& list, const FlatList& flat, std::mt19937& random,
                       int step) {
    // Equal counts come first, since the reads below use the model's count for both lists. A
    // failed ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(list.Count(), flat.Count()) << step;
    for (int i = 0; i < flat.Count(); ++i) {
        ASSERT_EQ(list.Text(i), flat.At(i).text) << step << " at " << i;
        ASSERT_EQ(list.Value(i), flat.At(i).value) << step << " at " << i;
    }
    for (int i = flat.Count() - 1; i >= 0; --i) {
        ASSERT_EQ(list.Value(i), flat.At(i).value) << step << " back at " << i;
    }
    for (int k = 0; k < 50 && flat.Count() > 0; ++k) {
        const int i = static_cast<int>(random() % static_cast<unsigned>(flat.Count()));
        ASSERT_EQ(list.Text(i), flat.At(i).text) << step << " jump to " << i;
    }
    // A walk from anywhere, the ends included, meets the same entries to the end.
    const int from = static_cast<int>(random() % static_cast<unsigned>(flat.Count() + 2)) - 1;
    // The start is drawn from -1 to the count, both included; with 3 entries that is -1 to 3. A
    // start of -1 must behave as 0.
    int index = std::max(from, 0);
    for (auto walk = list.WalkFrom(from); !walk.Done(); walk.Next(), ++index) {
        // Stops a walk that runs too far before the model is read past its end.
        ASSERT_LT(index, flat.Count()) << step << " walk from " << from;
        ASSERT_EQ(walk.Index(), index) << step;
        ASSERT_EQ(walk->text, flat.At(index).text) << step << " walk at " << index;
        ASSERT_EQ(walk->value, flat.At(index).value) << step << " walk at " << index;
    }
    // A full walk leaves index at the count. With 3 entries a walk from 1 ends at 3, and one from
    // 3 is done at once with index already 3.
    ASSERT_EQ(index, std::max(flat.Count(), std::max(from, 0))) << step << " walk from " << from;
}

}  // namespace

// Long seeded runs of inserts, deletes (front, back, middle, out of range), value changes,
// lookups and the odd clear, at sizes of several thousand entries, under every pair of rules.
// Few distinct texts make long runs of equal ones, where "newest first" shows.
TEST(StringList, AgreesWithTheFlatListThroughRandomChanges) {
    struct Rules {
        bool sorted;
        bool caseSensitive;
    };
    const std::vector<std::string> texts = {
        "zbugbug", "zbugstone", "mouse cursor", "Zbugbug",  "zbug", "ZBUGBUG",
        "a",       "",          "zbugbug2",     "\xE9t\xE9"};
    // Thousands of entries share 64 addresses, so IndexOfValue meets many duplicates and must give
    // the first.
    std::vector<int> values(64);
    for (const Rules rules :
         {Rules{true, true}, Rules{true, false}, Rules{false, true}, Rules{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "sorted " << rules.sorted << " case " << rules.caseSensitive);
        TStringList list(rules.sorted, rules.caseSensitive);
        FlatList flat(rules.sorted, rules.caseSensitive);
        // Gives each pair of rules its own fixed seed, 11 to 14, so a failing step comes back on
        // the next run.
        std::mt19937 random(rules.sorted * 2 + rules.caseSensitive + 11);
        int largest = 0;
        for (int step = 0; step < 14000; ++step) {
            const auto action = static_cast<unsigned>(random() % 100);
            // Half the texts repeat often; the others are mostly new, so sorted inserts land
            // anywhere in the list, block edges included.
            const std::string text = (random() % 2) != 0 ? texts[random() % texts.size()]
                                                         : "n" + std::to_string(random() % 100000);
            void* value = &values[random() % values.size()];
            // Growth to a few thousand entries (many blocks), shrinking to none, and again.
            const bool growing = (step / 4000) % 2 == 0;
            // While growing, 80 draws in 100 add and 8 delete; while shrinking, 20 add and 68
            // delete. Steps 0 to 3999 and 8000 to 11999 grow, the others shrink.
            if (action < (growing ? 80u : 20u)) {
                ASSERT_EQ(list.Add(text, value), flat.Add(text, value)) << step;
            } else if (action < 88) {
                const int count = flat.Count();
                int index = 0;
                switch (random() % 4) {
                    case 0:
                        index = 0;
                        break;
                    case 1:
                        // On an empty list this is -1, one more delete that must do nothing.
                        index = count - 1;
                        break;
                    case 2:
                        index = count > 0
                                    ? static_cast<int>(random() % static_cast<unsigned>(count))
                                    : 0;
                        break;
                    default:
                        index = (random() % 2) != 0 ? -1 : count;
                        break;
                }
                list.Delete(index);
                flat.Delete(index);
            } else if (action < 93) {
                if (flat.Count() > 0) {
                    const int index =
                        static_cast<int>(random() % static_cast<unsigned>(flat.Count()));
                    list.SetValue(index, value);
                    flat.SetValue(index, value);
                }
            } else if (action < 99) {
                ASSERT_EQ(list.IndexOf(text), flat.IndexOf(text)) << step;
                ASSERT_EQ(list.LowerBound(text), flat.LowerBound(text)) << step;
                ASSERT_EQ(list.UpperBound(text), flat.UpperBound(text)) << step;
                ASSERT_EQ(list.IndexOfValue(value), flat.IndexOfValue(value)) << step;
            } else if (random() % 50 == 0) {
                // One step in 100 gets as far as the draw above and one in 50 of those clears, so
                // about once in 5000 steps.
                list.Clear();
                flat.Clear();
            }
            largest = std::max(largest, flat.Count());
            // Reading both lists whole is slow, so it happens on 28 of the 14000 steps and once
            // more after the loop, shown as step -1.
            if (step % 500 == 0) {
                ExpectSameEntries(list, flat, random, step);
            }
        }
        ExpectSameEntries(list, flat, random, -1);
        // The run must have spread the entries over many blocks to have tested them.
        EXPECT_GT(largest, 2000);
    }
}

// Bug names: short, pronounceable, the same for the same bug, and numbered apart.
#include "stable/bug_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

// Both cases are listed because a name's first letter is a capital; y counts as a consonant.
bool IsVowel(char c) {
    return std::string("aeiouAEIOU").find(c) != std::string::npos;
}

}  // namespace

TEST(BugNames, EveryNameIsThreeToTenLettersCapitalisedAndPronounceable) {
    std::set<std::string> seen;
    // 3000 ids with four genomes each give 12000 names, so the last check wants over half of them
    // distinct.
    for (std::uint32_t id = 1; id <= 3000; ++id) {
        for (const std::uint64_t genome : {0ull, 0x1FFFFFFFFull, 0x0A5A5A5A5ull, id * 7919ull}) {
            const std::string name = BugNames::BaseName(id, genome);
            // The length is asserted first, so reading name[0] below is never done on an empty
            // name.
            ASSERT_GE(name.size(), 3u) << name;
            ASSERT_LE(name.size(), 10u) << name;
            ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
            int consonantsInARow = 0;
            for (std::size_t i = 0; i < name.size(); ++i) {
                ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(name[i]))) << name;
                if (i > 0) {
                    ASSERT_TRUE(std::islower(static_cast<unsigned char>(name[i]))) << name;
                }
                // A vowel sets the run back to 0: "Mirek" counts 1, 0, 1, 0, 1, while three
                // consonants together would reach 3 and fail.
                consonantsInARow = IsVowel(name[i]) ? 0 : consonantsInARow + 1;
                ASSERT_LE(consonantsInARow, 2) << name;
            }
            // The same bug gets the same name.
            ASSERT_EQ(BugNames::BaseName(id, genome), name);
            seen.insert(name);
        }
    }
    // Plenty of different names, so numbered ones stay rare.
    EXPECT_GT(seen.size(), 6000u);
}

TEST(BugNames, TheGenomeChangesTheName) {
    int differ = 0;
    for (std::uint32_t id = 1; id <= 100; ++id) {
        differ += BugNames::BaseName(id, 1) != BugNames::BaseName(id, 2) ? 1 : 0;
    }
    // The id is the same on both sides, so only the genome can make a difference; at most 9 of the
    // 100 pairs may coincide.
    EXPECT_GT(differ, 90);
}

TEST(BugNames, NumberedNamesKeepTheFirstPlain) {
    EXPECT_EQ(BugNames::Numbered("Tavo", 1), "Tavo");
    EXPECT_EQ(BugNames::Numbered("Tavo", 2), "Tavo-2");
    EXPECT_EQ(BugNames::Numbered("Mirek", 12), "Mirek-12");
}

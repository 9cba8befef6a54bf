/*
 * Checks that a link joined to the program word by LinkCommand comes back from SplitCommand as one
 * unchanged argument, even when it holds blanks, quotes or shell characters, and that an empty
 * link leaves only the program word.
 */
#include "app/link_launcher.h"

#include <gtest/gtest.h>

TEST(LinkLauncher, CommandIsTheProgramWordABlankAndTheLink) {
    EXPECT_EQ(LinkCommand("https://www.kelvarn.example/"), "Explorer https://www.kelvarn.example/");
}

TEST(LinkLauncher, SplittingGivesBackTheLinkAsOneArgument) {
    for (const char* link : {"https://a.example/", "https://a.example/x y", "a\"b", "; rm -rf ~",
                             "$(touch pwned)", "\"\"", ""}) {
        const std::vector<std::string> words = SplitCommand(LinkCommand(link));
        if (*link == '\0') {
            ASSERT_EQ(words.size(), 1u);  // an empty link adds no word
            continue;
        }
        ASSERT_EQ(words.size(), 2u) << link;
        EXPECT_EQ(words[0], "Explorer");
        EXPECT_EQ(words[1], link);
    }
}

#include "app/game_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The dump's lists of shown messages and started links keep the newest texts, in order, and
// stop growing at their limit however long the game runs.
TEST(RememberText, KeepsTheNewestInOrderUpToTheLimit) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kRememberedTexts; ++i) {
        RememberText(texts, std::to_string(i));
    }
    ASSERT_EQ(texts.size(), kRememberedTexts);
    EXPECT_EQ(texts.front(), "0");

    for (std::size_t i = kRememberedTexts; i < kRememberedTexts + 5; ++i) {
        RememberText(texts, std::to_string(i));
    }
    ASSERT_EQ(texts.size(), kRememberedTexts);
    EXPECT_EQ(texts.front(), "5");
    EXPECT_EQ(texts.back(), std::to_string(kRememberedTexts + 4));
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(std::stoul(texts[i]), std::stoul(texts[i - 1]) + 1) << i;
    }
}

// A list that somehow grew past the limit is brought back to it by the next text.
TEST(RememberText, TrimsAnOverfullList) {
    std::vector<std::string> texts(kRememberedTexts + 10, "old");
    RememberText(texts, "new");
    ASSERT_EQ(texts.size(), kRememberedTexts);
    EXPECT_EQ(texts.back(), "new");
}

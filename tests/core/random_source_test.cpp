/*
 * Checks that the random sources repeat for a seed, stay inside the range asked for, spread evenly
 * over it and give a fixed answer when the range is empty.
 */
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <array>

TEST(RandomSource, SameSeedGivesSameSequence) {
    IntegerRandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, IntegerBelowStaysInRangeAndZeroForNoRange) {
    IntegerRandomSource source(7);
    EXPECT_EQ(source.Below(0), 0);
    EXPECT_EQ(source.Below(-3), 0);
    for (int i = 0; i < 1000; ++i) {
        const int v = source.Below(760);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 760);
        ASSERT_GE(source.Next(), 0);
    }
}

TEST(RandomSource, UniformBetweenCoversTheClosedRangeEvenly) {
    UniformRandomSource source(9);
    std::array<int, 34> counts{};
    for (int i = 0; i < 34000; ++i) {
        const auto v = source.Between(0, 33);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 33);
        ++counts[static_cast<std::size_t>(v)];
    }
    // 34000 draws over 34 values give about 1000 each; chance strays by some 31, so 200 either way
    // is ample.
    for (int count : counts) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
    EXPECT_EQ(source.Between(5, 5), 5);
    // A reversed range gives its first bound.
    EXPECT_EQ(source.Between(5, 4), 5);
    const auto wide = source.Between(0, 0x7FFFFFFF);
    EXPECT_GE(wide, 0);
    EXPECT_LE(wide, 0x7FFFFFFF);
}

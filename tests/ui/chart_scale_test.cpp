// A chart's scale: the value axis ends on a round number at or above the highest value, and
// times and values map into the plotting rectangle without ever leaving it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/chart_scale.h"

namespace {

TEST(ChartScaleTest, RoundCeilingPicksTheNextRoundNumber) {
    const std::pair<double, double> cases[] = {
        {0.3375, 0.5},       {0.2, 0.2},
        {0.21, 0.25},        {1.0, 1.0},
        {3.0, 5.0},          {6.75, 10.0},
        {337.5, 500},        {6300, 10000},
        {12000, 20000},      {9.99, 10.0},
        {0.0, 1.0},          {-4.0, 1.0},
        {std::nan(""), 1.0}, {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_DOUBLE_EQ(ChartScale::RoundCeiling(value), expected) << value;
    }
}

TEST(ChartScaleTest, MapsTimeAndValueIntoTheRectangleAndHoldsStraysAtItsEdge) {
    const ChartScale scale(100.0f, 50.0f, 300.0f, 150.0f, 4.0, 7.0);  // values 0..10
    EXPECT_DOUBLE_EQ(scale.Top(), 10.0);
    EXPECT_FLOAT_EQ(scale.X(0.0), 100.0f);
    EXPECT_FLOAT_EQ(scale.X(2.0), 200.0f);
    EXPECT_FLOAT_EQ(scale.X(4.0), 300.0f);
    EXPECT_FLOAT_EQ(scale.X(9.0), 300.0f);
    EXPECT_FLOAT_EQ(scale.Y(0.0), 150.0f);
    EXPECT_FLOAT_EQ(scale.Y(5.0), 100.0f);
    EXPECT_FLOAT_EQ(scale.Y(10.0), 50.0f);
    EXPECT_FLOAT_EQ(scale.Y(-3.0), 150.0f);
    EXPECT_FLOAT_EQ(scale.Y(11.0), 50.0f);
    // No time yet: a tiny span rather than a division by zero.
    const ChartScale empty(0.0f, 0.0f, 100.0f, 100.0f, 0.0, 0.0);
    EXPECT_FLOAT_EQ(empty.X(0.0), 0.0f);
    EXPECT_TRUE(std::isfinite(empty.X(1.0)));
}

}  // namespace

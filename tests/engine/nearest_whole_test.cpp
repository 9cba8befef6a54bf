// Rounding to a whole number must agree with std::lround everywhere: halves away from zero,
// the largest doubles below a half, negative numbers, numbers too large for a fraction, and
// what lies beyond the fast path.
#include "engine/nearest_whole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/random_source.h"

TEST(NearestWholeTest, AgreesWithTheLibraryOnEdges) {
    const double belowHalf = std::nextafter(0.5, 0.0);
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            belowHalf,
                            -belowHalf,
                            std::nextafter(1.5, 1.0),
                            std::nextafter(-2.5, -2.0),
                            4503599627370495.5,  // 2^52 - 0.5: the last doubles with halves
                            -4503599627370495.5,
                            4503599627370497.0,
                            65536.0 * 959.99998,
                            3.9e18,
                            -3.9e18,
                            4.0e18,
                            -4.0e18,
                            1.0e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double v : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(NearestWhole(v), std::lround(v));
    }
}

TEST(NearestWholeTest, AgreesWithTheLibraryOnRandomBits) {
    UniformRandomSource random(5);
    for (int i = 0; i < 200000; ++i) {
        // Numbers of every size a frame's coordinates can take, and their halves.
        const double scale = std::ldexp(1.0, static_cast<int>(random.Between(-4, 60)));
        const double v =
            (static_cast<double>(random.Between(0, 1 << 30)) / (1 << 30) - 0.5) * scale;
        const double half = std::floor(v) + 0.5;
        ASSERT_EQ(NearestWhole(v), std::lround(v)) << v;
        ASSERT_EQ(NearestWhole(half), std::lround(half)) << half;
    }
}

// The box filter that shows the frame at any size but 1x: flat colours stay exact, every
// pixel matches an area average worked out in doubles, and no one-pixel line is lost.
#include "engine/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Size {
    int from;
    int to;
};

// Sizes the window shows the 960-pixel playfield at (1366 x 768, 1280 x 800, half size, 4K),
// and small odd ones where every rounding shows.
const Size kSizes[] = {{960, 768}, {960, 720}, {960, 480}, {960, 2160}, {960, 1000},
                       {7, 3},     {3, 7},     {5, 1},     {1, 4},      {960, 959}};

int Channel(std::uint32_t pixel, int c) {
    return static_cast<int>((pixel >> (8 * c)) & 0xFFu);
}

// Each result pixel as the area-weighted mean of the source pixels it covers, in doubles.
double AreaAverage(const std::vector<std::uint32_t>& source, int width, int height, int outW,
                   int outH, int x, int y, int c) {
    const double sx = static_cast<double>(width) / outW;
    const double sy = static_cast<double>(height) / outH;
    const double left = x * sx;
    const double right = (x + 1) * sx;
    const double top = y * sy;
    const double bottom = (y + 1) * sy;
    double sum = 0.0;
    for (int v = static_cast<int>(top); v < height && v < bottom; ++v) {
        const double h = std::min<double>(bottom, v + 1) - std::max<double>(top, v);
        for (int u = static_cast<int>(left); u < width && u < right; ++u) {
            const double w = std::min<double>(right, u + 1) - std::max<double>(left, u);
            sum += w * h * Channel(source[static_cast<std::size_t>(v) * width + u], c);
        }
    }
    return sum / (sx * sy);
}

}  // namespace

TEST(FrameScaler, FlatColoursStayExactlyFlat) {
    for (const Size& size : kSizes) {
        for (std::uint32_t colour : {0xFFFFFFFFu, 0x00000000u, 0xFF182424u, 0x80402010u}) {
            const std::vector<std::uint32_t> source(static_cast<std::size_t>(size.from) * size.from,
                                                    colour);
            FrameScaler scaler;
            scaler.Scale(source.data(), size.from, size.from, size.from * 4, size.to, size.to);
            ASSERT_EQ(scaler.Width(), size.to);
            ASSERT_EQ(scaler.Height(), size.to);
            const std::uint32_t* out = scaler.Pixels();
            const auto count = static_cast<std::size_t>(size.to) * size.to;
            const auto wrong =
                std::count_if(out, out + count, [&](std::uint32_t p) { return p != colour; });
            EXPECT_EQ(wrong, 0) << size.from << " to " << size.to << ", colour " << std::hex
                                << colour;
        }
    }
}

TEST(FrameScaler, EveryPixelIsTheAverageOfTheAreaItCovers) {
    std::mt19937 random(7);
    for (const Size& size : kSizes) {
        // Not square, and rows padded as pixman pads them, so width, height and stride
        // cannot be confused.
        const int width = size.from;
        const int height = std::max(1, size.from / 2 + 1);
        const int outW = size.to;
        const int outH = std::max(1, size.to / 2 + 1);
        const int stride = width + 3;
        std::vector<std::uint32_t> padded(static_cast<std::size_t>(stride) * height, 0xDEADBEEF);
        std::vector<std::uint32_t> source(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto pixel = static_cast<std::uint32_t>(random());
                source[static_cast<std::size_t>(y) * width + x] = pixel;
                padded[static_cast<std::size_t>(y) * stride + x] = pixel;
            }
        }
        FrameScaler scaler;
        scaler.Scale(padded.data(), width, height, stride * 4, outW, outH);
        double worst = 0.0;
        for (int y = 0; y < outH; y += std::max(1, outH / 40)) {
            for (int x = 0; x < outW; x += std::max(1, outW / 40)) {
                for (int c = 0; c < 4; ++c) {
                    const double want = AreaAverage(source, width, height, outW, outH, x, y, c);
                    const int got =
                        Channel(scaler.Pixels()[static_cast<std::size_t>(y) * outW + x], c);
                    worst = std::max(worst, std::abs(got - want));
                }
            }
        }
        // 8-bit weights: a level and a half at most, rounding included.
        EXPECT_LE(worst, 1.5) << size.from << " to " << size.to;
    }
}

TEST(FrameScaler, NoThinLineIsLostWhenShrinking) {
    // A one-pixel white line on black at every row of the source: shown at 0.75x, it keeps
    // its whole ink (summed down a column) and a clear peak, wherever it falls.
    const int from = 96;
    for (int to : {72, 77, 48}) {
        const double scale = static_cast<double>(to) / from;
        FrameScaler scaler;
        for (int line = 0; line < from; ++line) {
            std::vector<std::uint32_t> source(static_cast<std::size_t>(from) * from, 0xFF000000u);
            std::fill_n(source.begin() + static_cast<std::ptrdiff_t>(line) * from, from,
                        0xFFFFFFFFu);
            scaler.Scale(source.data(), from, from, from * 4, to, to);
            int ink = 0;
            int peak = 0;
            for (int y = 0; y < to; ++y) {
                const int level = Channel(scaler.Pixels()[static_cast<std::size_t>(y) * to], 0);
                ink += level;
                peak = std::max(peak, level);
            }
            EXPECT_NEAR(ink, 255.0 * scale, 2.0) << "line " << line << " at " << to;
            // Split over two rows at worst: half its shrunk ink in one of them.
            EXPECT_GE(peak, static_cast<int>(255.0 * scale / 2.0)) << "line " << line;
        }
    }
}

TEST(FrameScaler, SizesBelowOneLeaveAnEmptyPicture) {
    const std::uint32_t pixel = 0xFFFFFFFFu;
    const struct {
        int width, height, outW, outH;
    } cases[] = {{1, 1, 0, 1}, {1, 1, 1, 0}, {0, 1, 4, 4}, {1, -1, 4, 4}, {1, 1, -5, 3}};
    for (const auto& c : cases) {
        FrameScaler scaler;
        scaler.Scale(&pixel, 1, 1, 4, 2, 2);
        scaler.Scale(&pixel, c.width, c.height, 4, c.outW, c.outH);
        EXPECT_EQ(scaler.Width(), 0);
        EXPECT_EQ(scaler.Height(), 0);
    }
    FrameScaler scaler;
    scaler.Scale(nullptr, 4, 4, 16, 2, 2);
    EXPECT_EQ(scaler.Width(), 0);
}

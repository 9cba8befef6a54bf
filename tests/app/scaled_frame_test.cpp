// The finished frame shown in a window of another size keeps its text: a frame with the hover
// text and the stable, and one with the key card, resampled by the window's box filter to
// 0.8x and 0.75x (1366 x 768 and 1280 x 800 screens), against the same frames resampled with
// Lanczos-3, the high-quality filter of image editors. Nearest-neighbour, which dropped rows and
// columns before, fails the same measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "engine/frame_scaler.h"
#include "scene/drom_object.h"
#include "tests/app/game_fixture.h"
#include "ui/overlay_switcher.h"

namespace {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    int Channel(int x, int y, int c) const {
        return static_cast<int>(
            (argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] >>
             (8 * c)) &
            0xFFu);
    }
    double Luma(int x, int y) const {
        return 0.299 * Channel(x, y, 2) + 0.587 * Channel(x, y, 1) + 0.114 * Channel(x, y, 0);
    }
};

double Lanczos3(double x) {
    x = std::abs(x);
    if (x < 1e-9) {
        return 1.0;
    }
    if (x >= 3.0) {
        return 0.0;
    }
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// One pass along rows (across) or columns, the kernel widened by 1 / scale when shrinking.
std::vector<double> LanczosPass(const std::vector<double>& in, int width, int height, int out,
                                bool across) {
    const int from = across ? width : height;
    const double scale = static_cast<double>(out) / from;
    const double support = 3.0 / std::min(scale, 1.0);
    const int lines = across ? height : width;
    std::vector<double> result(static_cast<std::size_t>(out) * lines);
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) / scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
        std::vector<double> weights;
        double total = 0.0;
        for (int s = first; s <= last; ++s) {
            const double w = Lanczos3((s + 0.5 - centre) * std::min(scale, 1.0));
            weights.push_back(w);
            total += w;
        }
        for (int line = 0; line < lines; ++line) {
            double sum = 0.0;
            for (int s = first; s <= last; ++s) {
                const std::size_t at = across ? static_cast<std::size_t>(line) * width + s
                                              : static_cast<std::size_t>(s) * width + line;
                sum += weights[static_cast<std::size_t>(s - first)] * in[at];
            }
            const std::size_t to = across ? static_cast<std::size_t>(line) * out + i
                                          : static_cast<std::size_t>(i) * width + line;
            result[to] = sum / total;
        }
    }
    return result;
}

Frame Lanczos(const Frame& in, int outW, int outH) {
    Frame out{outW, outH, std::vector<std::uint32_t>(static_cast<std::size_t>(outW) * outH)};
    for (int c = 0; c < 4; ++c) {
        std::vector<double> plane(in.argb.size());
        for (std::size_t i = 0; i < plane.size(); ++i) {
            plane[i] = static_cast<double>((in.argb[i] >> (8 * c)) & 0xFFu);
        }
        const std::vector<double> rows = LanczosPass(plane, in.width, in.height, outW, true);
        const std::vector<double> both = LanczosPass(rows, outW, in.height, outH, false);
        for (std::size_t i = 0; i < both.size(); ++i) {
            const auto level =
                static_cast<std::uint32_t>(std::clamp(std::lround(both[i]), 0L, 255L));
            out.argb[i] |= level << (8 * c);
        }
    }
    return out;
}

Frame Boxed(const Frame& in, int outW, int outH) {
    FrameScaler scaler;
    scaler.Scale(in.argb.data(), in.width, in.height, in.width * 4, outW, outH);
    return {outW, outH, std::vector<std::uint32_t>(scaler.Pixels(), scaler.Pixels() + outW * outH)};
}

Frame Nearest(const Frame& in, int outW, int outH) {
    Frame out{outW, outH, std::vector<std::uint32_t>(static_cast<std::size_t>(outW) * outH)};
    for (int y = 0; y < outH; ++y) {
        const int sy = std::min(in.height - 1, (2 * y + 1) * in.height / (2 * outH));
        for (int x = 0; x < outW; ++x) {
            const int sx = std::min(in.width - 1, (2 * x + 1) * in.width / (2 * outW));
            out.argb[static_cast<std::size_t>(y) * outW + x] =
                in.argb[static_cast<std::size_t>(sy) * in.width + sx];
        }
    }
    return out;
}

struct Measure {
    double meanDifference = 0.0;  // per channel, over the whole frame
    int inkPixels = 0;            // pixels that stand out from their surroundings in the reference
    int lostInk = 0;              // of those, the ones the scaled frame no longer shows
    int rowsLosingInk = 0;        // rows that lost more than a quarter of their ink
};

// Ink: a pixel whose brightness stands 48 levels or more from the mean of the 5 x 5 around it
// in the reference (a stroke of a glyph, a thin line). Lost: the scaled frame keeps less than a
// third of that difference, or turns it the other way.
Measure Compare(const Frame& scaled, const Frame& reference) {
    Measure m;
    double sum = 0.0;
    for (std::size_t i = 0; i < scaled.argb.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            sum += std::abs(static_cast<int>((scaled.argb[i] >> (8 * c)) & 0xFFu) -
                            static_cast<int>((reference.argb[i] >> (8 * c)) & 0xFFu));
        }
    }
    m.meanDifference = sum / (3.0 * static_cast<double>(scaled.argb.size()));
    for (int y = 2; y < reference.height - 2; ++y) {
        int rowInk = 0;
        int rowLost = 0;
        for (int x = 2; x < reference.width - 2; ++x) {
            double around = 0.0;
            for (int v = -2; v <= 2; ++v) {
                for (int u = -2; u <= 2; ++u) {
                    around += reference.Luma(x + u, y + v);
                }
            }
            around /= 25.0;
            const double ink = reference.Luma(x, y) - around;
            if (std::abs(ink) < 48.0) {
                continue;
            }
            ++rowInk;
            const double kept = (scaled.Luma(x, y) - around) / ink;
            if (kept < 1.0 / 3.0) {
                ++rowLost;
            }
        }
        m.inkPixels += rowInk;
        m.lostInk += rowLost;
        if (rowInk >= 4 && rowLost * 4 > rowInk) {
            ++m.rowsLosingInk;
        }
    }
    return m;
}

}  // namespace

class ScaledFrame : public GameTest {
  protected:
    Frame ReadFrame() {
        Frame frame;
        EXPECT_TRUE(engine->Gfx_ReadFrame(frame.argb, &frame.width, &frame.height));
        return frame;
    }

    // The hover text of a bug beside the open stable, and the key card.
    std::vector<Frame> ReferenceFrames() {
        Field(12);
        DROM_OBJECT* bug = Bodies()[0];
        bug->SetX(240.0f);
        bug->SetY(420.0f);
        MouseTo(240.0f, 420.0f);
        Step(2);
        Press(HGE_KEY_TAB);
        Step();
        EXPECT_STREQ(Overlays().OpenName(), "stable");
        std::vector<Frame> frames{ReadFrame()};
        Press(HGE_KEY_F1);
        Step();
        EXPECT_STREQ(Overlays().OpenName(), "keys");
        frames.push_back(ReadFrame());
        return frames;
    }
};

TEST_F(ScaledFrame, TextAndThinLinesSurviveShrinking) {
    const std::vector<Frame> frames = ReferenceFrames();
    const char* names[] = {"hover text and stable", "key card"};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const Frame& frame = frames[f];
        ASSERT_EQ(frame.width, 960);
        for (int size : {768, 720}) {
            SCOPED_TRACE(std::string(names[f]) + " at " + std::to_string(size));
            const Frame reference = Lanczos(frame, size, size);
            const Measure boxed = Compare(Boxed(frame, size, size), reference);
            std::printf("%s at %d: box filter: mean difference %.2f, ink %d, lost %d, rows %d\n",
                        names[f], size, boxed.meanDifference, boxed.inkPixels, boxed.lostInk,
                        boxed.rowsLosingInk);
            EXPECT_LT(boxed.meanDifference, 3.0);
            EXPECT_GT(boxed.inkPixels, 2000);  // the frame holds text to lose
            EXPECT_EQ(boxed.rowsLosingInk, 0);
            EXPECT_LT(boxed.lostInk * 100, boxed.inkPixels);

            // The measure sees what nearest-neighbour scaling did to the same frame.
            const Measure nearest = Compare(Nearest(frame, size, size), reference);
            std::printf("%s at %d: nearest: mean difference %.2f, ink %d, lost %d, rows %d\n",
                        names[f], size, nearest.meanDifference, nearest.inkPixels, nearest.lostInk,
                        nearest.rowsLosingInk);
            EXPECT_GT(nearest.lostInk * 100, nearest.inkPixels);
            EXPECT_GT(nearest.rowsLosingInk, 0);
        }
    }
}

#include "engine/view_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable values in failure messages.
void PrintTo(const ViewRect& r, std::ostream* out) {
    *out << r.w << "x" << r.h << " at " << r.x << "," << r.y;
}
void PrintTo(const ViewPoint& p, std::ostream* out) {
    *out << p.x << "," << p.y << (p.inside ? " inside" : " outside");
}

namespace {

constexpr int kPlayfield = 960;

struct DestinationCase {
    int areaW;
    int areaH;
    ViewRect expected;
};

TEST(ViewFitDestination, LargestCentredSquareWithLetterboxBars) {
    const std::vector<DestinationCase> cases = {
        {960, 960, {0, 0, 960, 960}},        // the playfield as it is
        {768, 768, {0, 0, 768, 768}},        // scaled down, no bars
        {1280, 960, {160, 0, 960, 960}},     // bars left and right
        {960, 1281, {0, 160, 960, 960}},     // bars above and below; the odd pixel goes below
        {3840, 2160, {840, 0, 2160, 2160}},  // full screen on a 4K display
        {1920, 1920, {0, 0, 1920, 1920}},    // twice the pixel density
        {0, 0, {0, 0, 0, 0}},                // a minimised window
    };
    for (const DestinationCase& c : cases) {
        EXPECT_EQ(ViewFit::Destination(kPlayfield, c.areaW, c.areaH), c.expected)
            << c.areaW << "x" << c.areaH;
    }
}

struct MappingCase {
    ViewRect view;
    int x;
    int y;
    ViewPoint expected;
};

TEST(ViewFitToPlayfield, CornersCentreAndBarsAtEveryScale) {
    const std::vector<MappingCase> cases = {
        // Scale 1: every pixel is itself.
        {{0, 0, 960, 960}, 0, 0, {0, 0, true}},
        {{0, 0, 960, 960}, 959, 959, {959, 959, true}},
        {{0, 0, 960, 960}, 480, 480, {480, 480, true}},
        {{0, 0, 960, 960}, 941, 940, {941, 940, true}},
        // Scale 0.8 (a 768-pixel screen): the corners stay exact.
        {{0, 0, 768, 768}, 0, 0, {0, 0, true}},
        {{0, 0, 768, 768}, 767, 0, {959, 0, true}},
        {{0, 0, 768, 768}, 0, 767, {0, 959, true}},
        {{0, 0, 768, 768}, 767, 767, {959, 959, true}},
        {{0, 0, 768, 768}, 384, 384, {480, 480, true}},
        // Scale 0.5: the smallest window.
        {{0, 0, 480, 480}, 479, 479, {959, 959, true}},
        {{0, 0, 480, 480}, 240, 1, {481, 2, true}},
        // Letterboxed full screen on 1920x1080: the view starts 420 pixels in.
        {{420, 0, 1080, 1080}, 420, 0, {0, 0, true}},
        {{420, 0, 1080, 1080}, 1499, 1079, {959, 959, true}},
        {{420, 0, 1080, 1080}, 960, 540, {480, 480, true}},
        // On the bars: clamped to the edge, and outside.
        {{420, 0, 1080, 1080}, 419, 500, {0, 444, false}},
        {{420, 0, 1080, 1080}, 1500, 500, {959, 444, false}},
        {{0, 60, 960, 960}, 10, 1020, {10, 959, false}},
        {{0, 60, 960, 960}, -5, -5, {0, 0, false}},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(ViewFit::ToPlayfield(c.view, kPlayfield, c.x, c.y), c.expected)
            << "view " << c.view.x << "," << c.view.y << " " << c.view.w << " point " << c.x << ","
            << c.y;
    }
}

// Every window pixel maps to a playfield pixel no smaller than its neighbour's, and at scale
// one or more no playfield pixel is skipped: a hover border can always be reached exactly.
TEST(ViewFitToPlayfield, MonotoneAndGaplessWhenEnlarged) {
    for (const int side : {480, 768, 800, 960, 1080, 2160}) {
        const ViewRect view{0, 0, side, side};
        int previous = -1;
        for (int x = 0; x < side; ++x) {
            const int mapped = ViewFit::ToPlayfield(view, kPlayfield, x, 0).x;
            ASSERT_GE(mapped, previous) << side << " at " << x;
            if (side >= kPlayfield) {
                ASSERT_LE(mapped - previous, 1) << side << " at " << x;
            }
            previous = mapped;
        }
        EXPECT_EQ(previous, kPlayfield - 1) << side;
    }
}

TEST(ViewFitToPlayfield, DegenerateViewsDoNotDivideByZero) {
    EXPECT_EQ(ViewFit::ToPlayfield({0, 0, 0, 0}, kPlayfield, 0, 0), (ViewPoint{0, 0, false}));
    EXPECT_EQ(ViewFit::ToPlayfield({0, 0, 1, 1}, kPlayfield, 0, 0), (ViewPoint{0, 0, true}));
}

struct OpeningCase {
    const char* screen;
    ViewRect usable;
    int left, top, right, bottom;
    ViewRect expected;
};

TEST(ViewFitOpeningWindow, LargestScaleThatFitsWithDecorationsCentred) {
    const std::vector<OpeningCase> cases = {
        {"1280x800", {0, 0, 1280, 800}, 0, 0, 0, 0, {240, 0, 800, 800}},
        {"1366x768", {0, 0, 1366, 768}, 0, 0, 0, 0, {299, 0, 768, 768}},
        {"1920x1080", {0, 0, 1920, 1080}, 0, 0, 0, 0, {480, 60, 960, 960}},
        {"3840x2160", {0, 0, 3840, 2160}, 0, 0, 0, 0, {1440, 600, 960, 960}},
        // A panel takes 32 pixels at the top and the title bar another 37.
        {"1366x768 panel", {0, 32, 1366, 736}, 1, 37, 1, 1, {334, 69, 698, 698}},
        {"1920x1080 panel", {0, 32, 1920, 1048}, 1, 37, 1, 1, {480, 94, 960, 960}},
        // A second monitor to the right.
        {"second", {1920, 0, 1280, 1024}, 0, 30, 0, 0, {2080, 47, 960, 960}},
        // Too small even for half size: half size, its title bar kept on the screen.
        {"640x400", {0, 0, 640, 400}, 0, 20, 0, 0, {80, 20, 480, 480}},
    };
    for (const OpeningCase& c : cases) {
        EXPECT_EQ(ViewFit::OpeningWindow(kPlayfield, c.usable, c.left, c.top, c.right, c.bottom),
                  c.expected)
            << c.screen;
    }
}

}  // namespace

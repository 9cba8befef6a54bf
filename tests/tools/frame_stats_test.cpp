// Reading frame logs and summing up their intervals, as frame_stats reports them.
#include "tools/frame_stats/frame_log_stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kMs = 1'000'000;

// Moments from the given intervals in milliseconds, starting at 5 s.
std::vector<std::int64_t> Moments(const std::vector<double>& intervalsMs) {
    std::vector<std::int64_t> moments{5'000 * kMs};
    for (const double ms : intervalsMs) {
        moments.push_back(moments.back() + static_cast<std::int64_t>(ms * 1e6));
    }
    return moments;
}

}  // namespace

TEST(FrameLogStats, ReadsFramesAndSkipsCommentsAndBlankLines) {
    std::istringstream in(
        "# frame start and frame shown\n"
        "100 150\n"
        "\n"
        "  200 260  # a comment after a frame\n"
        "300 390\r\n");
    std::vector<FrameLogStats::Frame> frames;
    std::string error;
    ASSERT_TRUE(FrameLogStats::Read(in, frames, error)) << error;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].started, 200);
    EXPECT_EQ(frames[1].shown, 260);
    EXPECT_EQ(frames[2].shown, 390);
}

TEST(FrameLogStats, NamesTheFirstLineThatIsNoFrame) {
    for (const char* bad : {"100\n", "100 x\n", "100 200 300\n", "start shown\n"}) {
        std::istringstream in(std::string("1 2\n") + bad);
        std::vector<FrameLogStats::Frame> frames;
        std::string error;
        EXPECT_FALSE(FrameLogStats::Read(in, frames, error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(FrameLogStats, SumsUpTheIntervalsAgainstThePace) {
    // 96 steady frames, one a little off, one just inside, one long stall and a catch-up.
    std::vector<double> intervals(96, 20.0);
    intervals.push_back(20.6);  // outside +/- 0.5
    intervals.push_back(19.5);  // on the edge: inside
    intervals.push_back(41.0);  // over the limit
    intervals.push_back(9.0);   // the frame after a stall comes early
    const FrameLogStats::Summary s = FrameLogStats::Summarise(Moments(intervals), {});
    EXPECT_EQ(s.frames, 101u);
    EXPECT_EQ(s.intervals, 100u);
    EXPECT_NEAR(s.seconds, 2.0101, 1e-9);
    EXPECT_NEAR(s.meanMs, 20.101, 1e-9);
    EXPECT_NEAR(s.withinShare, 0.97, 1e-12);
    EXPECT_EQ(s.overLimit, 1u);
    EXPECT_NEAR(s.minMs, 9.0, 1e-9);
    EXPECT_NEAR(s.maxMs, 41.0, 1e-9);
    EXPECT_NEAR(s.medianMs, 20.0, 1e-9);
    EXPECT_NEAR(s.p1Ms, 9.0, 1e-9);    // the lowest of 100 is the first percentile
    EXPECT_NEAR(s.p99Ms, 20.6, 1e-9);  // the 99th of 100: below the one stall
}

TEST(FrameLogStats, TooFewFramesGiveNoIntervals) {
    EXPECT_EQ(FrameLogStats::Summarise({}, {}).intervals, 0u);
    const FrameLogStats::Summary one = FrameLogStats::Summarise({42}, {});
    EXPECT_EQ(one.frames, 1u);
    EXPECT_EQ(one.intervals, 0u);
    EXPECT_EQ(one.withinShare, 0.0);
}

TEST(FrameLogStats, AStretchStartsAfterTheSkippedFramesAndLastsItsSeconds) {
    const std::vector<std::int64_t> moments = Moments(std::vector<double>(20, 100.0));  // 2 s
    // From the 5th frame on, one second: frames at +0 .. +900 ms, not the one at +1000.
    const auto stretch = FrameLogStats::Stretch(moments, 5, 1.0);
    ASSERT_EQ(stretch.size(), 10u);
    EXPECT_EQ(stretch.front(), moments[5]);
    EXPECT_EQ(stretch.back(), moments[14]);
    EXPECT_EQ(FrameLogStats::Stretch(moments, 5, 0.0).size(), 16u);  // no limit: to the end
    EXPECT_TRUE(FrameLogStats::Stretch(moments, 21, 1.0).empty());
}

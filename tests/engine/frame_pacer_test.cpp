#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A clock of 1000 ticks per second at 50 frames per second: one frame is 20 ticks.
TEST(FramePacer, DeadlinesKeepAFixedPaceWhateverTheFramesCost) {
    struct Step {
        std::uint64_t now;       // when the frame loop asks
        std::uint64_t deadline;  // when the frame may start
    };
    const std::vector<Step> steps = {
        {1000, 1000},  // the first frame starts at once
        {1005, 1020},  // a quick frame waits for its slot
        {1031, 1040},  // a slow frame does not push the later slots back
        {1047, 1060},
        {1075, 1080},  // a little late: the next slot is still on the old grid
        {1085, 1100},
        {1300, 1300},  // far behind (a dragged window): start afresh instead of racing
        {1301, 1320},
    };
    FramePacer pacer(1000, 50);
    EXPECT_EQ(pacer.Period(), 20u);
    for (const Step& step : steps) {
        EXPECT_EQ(pacer.NextDeadline(step.now), step.deadline) << "asked at " << step.now;
    }
}

TEST(FramePacer, CatchesUpAFewLateFramesWithoutResynchronising) {
    FramePacer pacer(1000, 50);
    pacer.NextDeadline(0);
    // 60 ticks late is three frames: those are caught up, not skipped.
    EXPECT_EQ(pacer.NextDeadline(80), 20u);
    EXPECT_EQ(pacer.NextDeadline(81), 40u);
    EXPECT_EQ(pacer.NextDeadline(82), 60u);
    EXPECT_EQ(pacer.NextDeadline(83), 80u);
    EXPECT_EQ(pacer.NextDeadline(84), 100u);
}

TEST(FramePacer, NoLimitMeansNoWaiting) {
    for (const int fps : {0, -1}) {
        FramePacer pacer(1000, fps);
        EXPECT_EQ(pacer.NextDeadline(5), 5u);
        EXPECT_EQ(pacer.NextDeadline(6), 6u);
    }
}

// A clock of microseconds at 50 frames per second: a period of 20,000 ticks, eased back
// onto the grid 400 ticks a frame.
TEST(FramePacer, AFrameThatStartsLateEasesBackOntoTheGrid) {
    struct Case {
        const char* what;
        std::uint64_t lateBy;        // how late frame 1 really started
        std::uint64_t backOnGridAt;  // the first frame that starts on the grid again
    };
    const std::vector<Case> cases = {
        {"on time", 0, 2},
        {"late within the steady band", 300, 2},
        {"late by a fiftieth of a period", 400, 2},
        {"late by three milliseconds", 3'000, 9},
        {"late by half a period", 10'000, 26},
    };
    for (const Case& c : cases) {
        FramePacer pacer(1'000'000, 50);
        const std::uint64_t period = pacer.Period();
        const std::uint64_t start0 = pacer.NextDeadline(1'000'000);
        pacer.Started(start0);
        const std::uint64_t grid1 = pacer.NextDeadline(start0 + 1'000);
        ASSERT_EQ(grid1, start0 + period) << c.what;
        std::uint64_t previous = grid1 + c.lateBy;
        pacer.Started(previous);
        for (std::uint64_t frame = 2; frame < 40; ++frame) {
            const std::uint64_t grid = start0 + frame * period;
            const std::uint64_t deadline = pacer.NextDeadline(previous + 700);
            if (frame < c.backOnGridAt) {
                // Each interval after the late frame stays within a fiftieth of the period.
                EXPECT_EQ(deadline - previous, period - period / FramePacer::kEaseFraction)
                    << c.what << ", frame " << frame;
                EXPECT_GT(deadline, grid) << c.what << ", frame " << frame;
            } else {
                EXPECT_EQ(deadline, grid) << c.what << ", frame " << frame;
            }
            pacer.Started(deadline);
            previous = deadline;
        }
    }
}

TEST(FramePacer, FramesLaterThanHalfAPeriodCatchUpOnTheGrid) {
    FramePacer pacer(1'000'000, 50);
    const std::uint64_t start0 = pacer.NextDeadline(0);
    pacer.Started(start0);
    // Frame 1 woke 12 ms late: easing would leave the grid too far behind, so frame 2 keeps
    // its slot and the pace holds on average.
    pacer.Started(pacer.NextDeadline(100) + 12'000);
    EXPECT_EQ(pacer.NextDeadline(32'500), 40'000u);
    // Without a reported start the pacer keeps the grid, as it always has.
    EXPECT_EQ(pacer.NextDeadline(41'000), 60'000u);
}

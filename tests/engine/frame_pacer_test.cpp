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

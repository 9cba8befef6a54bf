// The frame limiter's wait: how long it watches the clock after sleeping, and that it never
// returns before the moment it was given.
#include "engine/frame_wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(FrameWait, TheSpinFollowsLateWakeUpsAtOnceAndForgetsThemSlowly) {
    FrameWait wait;
    // Sleeps that keep their time leave only the shortest stretch.
    EXPECT_EQ(wait.SpinStretch(), FrameWait::kShortestSpin);
    wait.ObserveLateness(-5'000);  // early wake-ups count as on time
    EXPECT_EQ(wait.SpinStretch(), FrameWait::kShortestSpin);

    // One wake-up a millisecond late: the next frame already spins that long and a little more.
    wait.ObserveLateness(1'000'000);
    const std::int64_t afterLate = wait.SpinStretch();
    EXPECT_GT(afterLate, 1'000'000);
    EXPECT_LE(afterLate, 1'100'000);

    // Then it shrinks frame by frame while the sleeps are on time, never below the floor.
    std::int64_t previous = afterLate;
    for (int frame = 0; frame < 50; ++frame) {
        wait.ObserveLateness(0);
        EXPECT_LE(wait.SpinStretch(), previous);
        previous = wait.SpinStretch();
    }
    EXPECT_LT(previous, afterLate * 3 / 4);         // within a second of frames it has eased off
    EXPECT_GT(previous, FrameWait::kShortestSpin);  // but one late frame is not forgotten at once
    for (int frame = 0; frame < 2000; ++frame) {
        wait.ObserveLateness(0);
    }
    EXPECT_EQ(wait.SpinStretch(), FrameWait::kShortestSpin);

    // However badly the machine lags, the spin stays bounded: the wait must not burn a core.
    wait.ObserveLateness(50'000'000);
    EXPECT_EQ(wait.SpinStretch(), FrameWait::kLongestSpin);
}

TEST(FrameWait, NeverReturnsBeforeTheDeadline) {
    FrameWait wait;
    // A deadline that has passed returns at once and says how late it is.
    const std::int64_t past = FrameWait::Now() - 1'000'000'000;
    EXPECT_GE(wait.Until(past), 1'000'000'000);
    // Short waits, some shorter than the spin stretch and some longer.
    for (const std::int64_t ahead : std::vector<std::int64_t>{0, 50'000, 300'000, 3'000'000}) {
        const std::int64_t deadline = FrameWait::Now() + ahead;
        const std::int64_t lateness = wait.Until(deadline);
        EXPECT_GE(lateness, 0) << ahead;
        EXPECT_GE(FrameWait::Now(), deadline) << ahead;
        // Sleeping only, without watching the clock, it is never early either.
        const std::int64_t sleepy = FrameWait::Now() + ahead;
        EXPECT_GE(wait.Until(sleepy, false), 0) << ahead;
        EXPECT_GE(FrameWait::Now(), sleepy) << ahead;
    }
}

TEST(FrameWait, AsleepNeverReturnsBeforeTheDeadlineAndLearnsHowLateItWoke) {
    FrameWait wait;
    const std::int64_t past = FrameWait::Now() - 1'000'000'000;
    EXPECT_GE(wait.Asleep(past), 1'000'000'000);
    // A deadline already passed teaches nothing about waking up.
    EXPECT_EQ(wait.SpinStretch(), FrameWait::kShortestSpin);
    for (const std::int64_t ahead : std::vector<std::int64_t>{0, 50'000, 300'000, 3'000'000}) {
        const std::int64_t deadline = FrameWait::Now() + ahead;
        EXPECT_GE(wait.Asleep(deadline), 0) << ahead;
        EXPECT_GE(FrameWait::Now(), deadline) << ahead;
    }
}

#include "engine/step_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Game frames run over `seconds` of animation frames at `hz`, with a steady jitter of up to
// `jitterMs` either way, as browsers deliver them.
long long FramesOver(double hz, double seconds, double jitterMs) {
    StepClock clock(50);
    long long frames = 0;
    const int ticks = static_cast<int>(std::lround(hz * seconds));
    for (int i = 0; i <= ticks; ++i) {
        const double jitter = (i % 3 - 1) * jitterMs;
        frames += clock.Advance(1000.0 + i * 1000.0 / hz + (i > 0 && i < ticks ? jitter : 0.0));
    }
    return frames;
}

}  // namespace

TEST(StepClock, GameTimeRunsAtFiftyFramesWhateverTheDisplayRate) {
    struct Case {
        double hz;
        double jitterMs;
    };
    const Case cases[] = {{60, 0},    {60, 0.4}, {50, 0}, {50, 0.3}, {75, 0},
                          {120, 0.2}, {144, 0},  {30, 0}, {24, 1.0}};
    for (const Case& c : cases) {
        // Ten seconds: 500 frames, plus the one the first animation frame runs.
        EXPECT_EQ(FramesOver(c.hz, 10.0, c.jitterMs), 501)
            << c.hz << " Hz, jitter " << c.jitterMs << " ms";
    }
}

TEST(StepClock, AtSixtyHertzFiveGameFramesFallInEverySixAnimationFrames) {
    StepClock clock(50);
    EXPECT_EQ(clock.Advance(0.0), 1);
    int runs[6] = {};
    for (int i = 1; i <= 6; ++i) {
        runs[i - 1] = clock.Advance(i * 1000.0 / 60.0);
    }
    int total = 0;
    for (int run : runs) {
        EXPECT_LE(run, 1);
        total += run;
    }
    EXPECT_EQ(total, 5);
}

TEST(StepClock, AStallRunsAFewFramesAndLetsTheRestGo) {
    StepClock clock(50);
    clock.Advance(0.0);
    // A hidden tab comes back after ten seconds: no burst of 500 frames.
    EXPECT_EQ(clock.Advance(10000.0), StepClock::kMaxCatchUp);
    // And the pace goes on from there, not from the missed time.
    EXPECT_EQ(clock.Advance(10010.0), 0);
    EXPECT_EQ(clock.Advance(10020.0), 1);
}

TEST(StepClock, AClockThatGoesBackRunsNothing) {
    StepClock clock(50);
    clock.Advance(500.0);
    EXPECT_EQ(clock.Advance(100.0), 0);
    EXPECT_EQ(clock.Advance(119.0), 0);
    EXPECT_EQ(clock.Advance(120.0), 1);
}

TEST(StepClock, OtherRatesAndNoRate) {
    EXPECT_DOUBLE_EQ(StepClock(25).PeriodMs(), 40.0);
    EXPECT_DOUBLE_EQ(StepClock(0).PeriodMs(), 20.0);
    EXPECT_DOUBLE_EQ(StepClock(-3).PeriodMs(), 20.0);
}

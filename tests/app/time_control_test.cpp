// The pause and speed steps: each press counts once however long the key is held, the speed
// stays within 1x to 8x, and a pause key held through a time when pausing is not allowed does
// not fire later.
#include <gtest/gtest.h>

#include "app/time_control.h"

namespace {

struct Frame {
    bool pause, faster, slower, pauseAllowed;
    bool paused;  // expected afterwards
    int speed;    // expected afterwards
};

TEST(TimeControlTest, PressesStepPauseAndSpeedOncePerPress) {
    const Frame frames[] = {
        // Held +: one step per press, up to 8x and no further.
        {false, true, false, true, false, 2},
        {false, true, false, true, false, 2},
        {false, false, false, true, false, 2},
        {false, true, false, true, false, 4},
        {false, false, false, true, false, 4},
        {false, true, false, true, false, 8},
        {false, false, false, true, false, 8},
        {false, true, false, true, false, 8},
        // The pause toggles on each press and keeps the speed.
        {true, false, false, true, true, 8},
        {true, false, false, true, true, 8},
        {false, false, false, true, true, 8},
        // Speed keys work while paused.
        {false, false, true, true, true, 4},
        {true, false, false, true, false, 4},
        // Down to 1x and no further; both speed keys at once cancel out.
        {false, false, true, true, false, 2},
        {false, false, false, true, false, 2},
        {false, true, true, true, false, 2},
        {false, false, false, true, false, 2},
        {false, false, true, true, false, 1},
        {false, false, false, true, false, 1},
        {false, false, true, true, false, 1},
        // Pressed while pausing is refused, then held on: nothing happens until a new press.
        {true, false, false, false, false, 1},
        {true, false, false, true, false, 1},
        {false, false, false, true, false, 1},
        {true, false, false, true, true, 1},
    };
    TimeControl control;
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(index++);
        control.Update({f.pause, f.faster, f.slower}, f.pauseAllowed);
        EXPECT_EQ(control.Paused(), f.paused);
        EXPECT_EQ(control.Speed(), f.speed);
        EXPECT_EQ(control.GameRuns(), f.paused ? 0 : f.speed);
    }
}

TEST(TimeControlTest, SetSpeedTakesTheNearestStepBelow) {
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {3, 2}, {4, 4}, {7, 4}, {99, 8}};
    for (const auto& [asked, taken] : cases) {
        TimeControl control;
        control.SetSpeed(asked);
        EXPECT_EQ(control.Speed(), taken) << asked;
    }
}

}  // namespace

// The game speed of the frame loop: each shown frame runs the shown-frame function once, then
// the frame function as many times as the speed asks (none at 0), then draws once; shown
// frames are what the frame limit and the input script count.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/headless_engine_fixture.h"

namespace {

std::function<bool()> onShownFrame;

bool ShownFrameTrampoline() {
    return onShownFrame ? onShownFrame() : false;
}

class EngineSpeedTest : public HeadlessEngineTest {
  protected:
    void TearDown() override {
        onShownFrame = nullptr;
        HeadlessEngineTest::TearDown();
    }
    // Records the order of the three calls of every shown frame.
    void Record() {
        onShownFrame = [this] {
            calls.push_back("shown");
            return false;
        };
        onFrame = [this] {
            calls.push_back("frame");
            return false;
        };
        onRender = [this] { calls.push_back("render"); };
        hge->System_SetState(HGE_STATE_SHOWN_FRAME_FUNC, &ShownFrameTrampoline);
    }
    std::vector<std::string> calls;
};

TEST_F(EngineSpeedTest, EachShownFrameRunsTheFrameFunctionSpeedTimesThenDrawsOnce) {
    struct Case {
        int speed;
        std::vector<std::string> calls;  // of one shown frame
    };
    const Case cases[] = {
        {1, {"shown", "frame", "render"}},
        {0, {"shown", "render"}},
        {3, {"shown", "frame", "frame", "frame", "render"}},
        {8,
         {"shown", "frame", "frame", "frame", "frame", "frame", "frame", "frame", "frame",
          "render"}},
    };
    Record();
    Initiate();
    long long gameFrames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        hge->System_SetState(HGE_STATE_GAME_SPEED, c.speed);
        EXPECT_EQ(hge->System_GetStateInt(HGE_STATE_GAME_SPEED), c.speed);
        calls.clear();
        hge->System_StepFrame();
        EXPECT_EQ(calls, c.calls);
        gameFrames += c.speed;
        EXPECT_EQ(hge->System_GetGameFrameCount(), gameFrames);
    }
    EXPECT_EQ(hge->System_GetFrameCount(), 4);
}

TEST_F(EngineSpeedTest, ImpossibleSpeedsAreIgnored) {
    Initiate();
    hge->System_SetState(HGE_STATE_GAME_SPEED, 4);
    for (const int bad : {-1, kHgeMaxGameSpeed + 1, 1 << 30}) {
        hge->System_SetState(HGE_STATE_GAME_SPEED, bad);
        EXPECT_EQ(hge->System_GetStateInt(HGE_STATE_GAME_SPEED), 4) << bad;
    }
}

// The shown-frame function sets the speed that its own frame runs at, and sees the frame's
// input before the game does.
TEST_F(EngineSpeedTest, TheShownFrameFunctionSteersItsOwnFrame) {
    int frames = 0;
    std::vector<bool> heldSeen;
    onShownFrame = [&] {
        const bool held = hge->Input_GetKeyState('P');
        heldSeen.push_back(held);
        hge->System_SetState(HGE_STATE_GAME_SPEED, held ? 0 : 2);
        return false;
    };
    onFrame = [&] {
        ++frames;
        return false;
    };
    hge->System_SetState(HGE_STATE_SHOWN_FRAME_FUNC, &ShownFrameTrampoline);
    hgeRunOptions options;
    options.frameLimit = 5;
    options.script = {{2, {hgeInputEvent::Type::KeyDown, 'P'}},
                      {4, {hgeInputEvent::Type::KeyUp, 'P'}}};
    Initiate(options);
    EXPECT_TRUE(hge->System_Start());
    // Shown frames 1 and 4-5 run two game frames each, 2 and 3 none; the limit counts shown
    // frames, and so do the script's frame numbers.
    EXPECT_EQ(heldSeen, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(hge->System_GetFrameCount(), 5);
    EXPECT_EQ(hge->System_GetGameFrameCount(), 6);
}

// A stop asked by any run ends the loop at once: no further runs, but the frame is drawn.
TEST_F(EngineSpeedTest, AStopEndsTheRemainingRunsAndTheLoop) {
    Record();
    int frames = 0;
    onFrame = [&] {
        calls.push_back("frame");
        return ++frames == 6;
    };
    Initiate();
    hge->System_SetState(HGE_STATE_GAME_SPEED, 4);
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(hge->System_GetFrameCount(), 2);
    EXPECT_EQ(calls.back(), "render");
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "tests/engine/headless_engine_fixture.h"

namespace {

hgeInputEvent Key(hgeInputEvent::Type type, int key) {
    hgeInputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

hgeInputEvent Move(float x, float y) {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::MouseMove;
    event.x = x;
    event.y = y;
    return event;
}

hgeInputEvent Pointer(hgeInputEvent::Type type) {
    hgeInputEvent event;
    event.type = type;
    return event;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(EngineReferences, EveryHolderGetsTheSameEngineUntilTheLastRelease) {
    EXPECT_EQ(hgeCreate(0x150), nullptr);
    EXPECT_EQ(hgeCreate(0), nullptr);

    HGE* startup = hgeCreate(HGE_VERSION);
    HGE* font = hgeCreate(HGE_VERSION);
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup, font);

    startup->System_SetState(HGE_STATE_FPS, 50);
    startup->Release();
    // The font still holds the engine: nothing of it may be gone.
    EXPECT_EQ(font->System_GetStateInt(HGE_STATE_FPS), 50);
    font->Release();

    // The last release destroyed it; the next engine starts from its defaults.
    HGE* fresh = hgeCreate(HGE_VERSION);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->System_GetStateInt(HGE_STATE_FPS), 0);
    fresh->Release();
}

TEST_F(HeadlessEngineTest, StatesReadBackAsSet) {
    struct BoolCase {
        hgeState state;
        bool value;
    };
    for (const BoolCase c :
         {BoolCase{HGE_STATE_WINDOWED, true}, BoolCase{HGE_STATE_DEPTH_BUFFER, false},
          BoolCase{HGE_STATE_TEXTURE_FILTER, true}, BoolCase{HGE_STATE_USE_SOUND, false},
          BoolCase{HGE_STATE_DONT_SUSPEND, true}, BoolCase{HGE_STATE_HIDE_MOUSE, false}}) {
        hge->System_SetState(c.state, !c.value);
        hge->System_SetState(c.state, c.value);
        EXPECT_EQ(hge->System_GetStateBool(c.state), c.value) << c.state;
    }
    struct IntCase {
        hgeState state;
        int value;
    };
    for (const IntCase c :
         {IntCase{HGE_STATE_SCREEN_WIDTH, 960}, IntCase{HGE_STATE_SCREEN_HEIGHT, 960},
          IntCase{HGE_STATE_SCREEN_BPP, 32}, IntCase{HGE_STATE_FPS, 50}}) {
        hge->System_SetState(c.state, c.value);
        EXPECT_EQ(hge->System_GetStateInt(c.state), c.value) << c.state;
    }
    // The title is copied: the caller's buffer may change or go away afterwards.
    char title[] = "ZemaBugs - kelvarn.example";
    hge->System_SetState(HGE_STATE_TITLE, title);
    std::strcpy(title, "changed");
    EXPECT_EQ(hge->System_GetStateString(HGE_STATE_TITLE), "ZemaBugs - kelvarn.example");
    hge->System_SetState(HGE_STATE_TITLE, static_cast<const char*>(nullptr));
    EXPECT_EQ(hge->System_GetStateString(HGE_STATE_TITLE), "");
}

TEST_F(HeadlessEngineTest, ImpossibleScreenSizeFailsWithAReason) {
    hge->System_SetState(HGE_STATE_SCREEN_WIDTH, 0);
    hgeRunOptions options;
    options.headless = true;
    hge->System_Configure(options);
    EXPECT_FALSE(hge->System_Initiate());
    EXPECT_NE(std::string(hge->System_GetErrorMessage()), "");
}

TEST_F(HeadlessEngineTest, StartRunsFrameThenRenderUntilTheFrameLimit) {
    std::vector<std::string> calls;
    std::vector<float> deltas;
    onFrame = [&] {
        calls.push_back("frame");
        deltas.push_back(hge->Timer_GetDelta());
        return false;
    };
    onRender = [&] { calls.push_back("render"); };
    hgeRunOptions options;
    options.frameLimit = 3;
    Initiate(options);
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"frame", "render", "frame", "render", "frame", "render"}));
    EXPECT_EQ(hge->System_GetFrameCount(), 3);
    // Headless time is exactly one nominal frame, every frame.
    EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.02f, 0.02f}));
}

TEST_F(HeadlessEngineTest, FrameFunctionReturningTrueEndsTheLoop) {
    int frames = 0;
    int renders = 0;
    onFrame = [&] { return ++frames == 4; };
    onRender = [&] { ++renders; };
    Initiate();  // no frame limit: only the frame function can end this
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(renders, 4);  // the render function still draws the last frame
}

// A scripted close ends the run as the window's close button does: the frames before it run
// and draw, its own frame does not, whatever the frame limit.
TEST_F(HeadlessEngineTest, ScriptedCloseEndsTheRunBeforeItsFrame) {
    using T = hgeInputEvent::Type;
    hgeInputEvent close;
    close.type = T::Close;
    hgeRunOptions options;
    options.frameLimit = 100;
    options.script = {{2, Key(T::KeyDown, 'A')}, {4, close}, {4, Key(T::KeyUp, 'A')}};
    int frames = 0;
    int renders = 0;
    bool heldAtEnd = false;
    onFrame = [&] {
        ++frames;
        heldAtEnd = hge->Input_GetKeyState('A');
        return false;
    };
    onRender = [&] { ++renders; };
    Initiate(options);
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(renders, 3);
    EXPECT_EQ(hge->System_GetFrameCount(), 3);
    EXPECT_TRUE(heldAtEnd);
    // Stepping on after the close runs nothing more.
    EXPECT_FALSE(hge->System_StepFrame());
    EXPECT_EQ(frames, 3);
}

TEST_F(HeadlessEngineTest, StepFrameRunsOneFrameAndReportsAStop) {
    int frames = 0;
    onFrame = [&] { return ++frames == 2; };
    EXPECT_FALSE(hge->System_StepFrame());  // not initiated yet
    Initiate();
    EXPECT_TRUE(hge->System_StepFrame());
    EXPECT_FALSE(hge->System_StepFrame());
    EXPECT_EQ(hge->System_GetFrameCount(), 2);
}

TEST_F(HeadlessEngineTest, StartWithoutFrameFunctionOrInitiateFails) {
    EXPECT_FALSE(hge->System_Start());
    hgeRunOptions options;
    options.headless = true;
    hge->System_Configure(options);
    ASSERT_TRUE(hge->System_Initiate());
    EXPECT_FALSE(hge->System_Start());
    EXPECT_NE(std::string(hge->System_GetErrorMessage()), "");
}

// What the frame function saw in one frame.
struct Seen {
    int key = 0;
    bool aHeld = false;
    bool bHeld = false;
    bool leftHeld = false;
    float x = -1.0f;
    float y = -1.0f;
    bool over = false;
};

TEST_F(HeadlessEngineTest, ScriptedInputArrivesBeforeItsFrameAndStays) {
    using T = hgeInputEvent::Type;
    hgeRunOptions options;
    options.frameLimit = 7;
    options.script = {
        {2, Key(T::KeyDown, 'A')},     {3, Move(120.5f, 40.0f)},
        {4, Key(T::KeyDown, 'B')},     {4, Key(T::KeyUp, 'B')},  // a tap inside one frame
        {5, Key(T::KeyUp, 'A')},       {5, Key(T::KeyDown, HGE_KEY_LBUTTON)},
        {6, Pointer(T::PointerLeave)}, {7, Pointer(T::PointerEnter)},
    };
    std::vector<Seen> seen;
    onFrame = [&] {
        Seen s;
        s.key = hge->Input_GetKey();
        s.aHeld = hge->Input_GetKeyState('A');
        s.bHeld = hge->Input_GetKeyState('B');
        s.leftHeld = hge->Input_GetKeyState(HGE_KEY_LBUTTON);
        hge->Input_GetMousePos(&s.x, &s.y);
        s.over = hge->Input_IsMouseOver();
        seen.push_back(s);
        return false;
    };
    Initiate(options);
    ASSERT_TRUE(hge->System_Start());
    ASSERT_EQ(seen.size(), 7u);

    // Frame 1: nothing pressed, the pointer inside at the origin.
    EXPECT_EQ(seen[0].key, 0);
    EXPECT_FALSE(seen[0].aHeld);
    EXPECT_EQ(seen[0].x, 0.0f);
    EXPECT_EQ(seen[0].y, 0.0f);
    EXPECT_TRUE(seen[0].over);
    // Frame 2: A goes down and counts as this frame's key.
    EXPECT_EQ(seen[1].key, 'A');
    EXPECT_TRUE(seen[1].aHeld);
    // Frame 3: A still held but no longer new; the pointer moved.
    EXPECT_EQ(seen[2].key, 0);
    EXPECT_TRUE(seen[2].aHeld);
    EXPECT_EQ(seen[2].x, 120.5f);
    EXPECT_EQ(seen[2].y, 40.0f);
    // Frame 4: B pressed and released before the frame still reaches the game.
    EXPECT_EQ(seen[3].key, 'B');
    EXPECT_TRUE(seen[3].bHeld);
    // Frame 5: B is gone, A released, the left button is a key too.
    EXPECT_FALSE(seen[4].bHeld);
    EXPECT_FALSE(seen[4].aHeld);
    EXPECT_TRUE(seen[4].leftHeld);
    EXPECT_EQ(seen[4].key, HGE_KEY_LBUTTON);
    // Frames 6 and 7: the pointer leaves and comes back; its position stays.
    EXPECT_FALSE(seen[5].over);
    EXPECT_TRUE(seen[6].over);
    EXPECT_EQ(seen[6].x, 120.5f);
    EXPECT_TRUE(seen[6].leftHeld);
}

TEST_F(HeadlessEngineTest, ScriptEventsOfOneFrameApplyInWrittenOrder) {
    using T = hgeInputEvent::Type;
    hgeRunOptions options;
    options.frameLimit = 2;
    // Given out of frame order: the frames are put in order, but the two moves of frame 2
    // keep theirs, so the pointer ends at the second.
    options.script = {{2, Move(1.0f, 1.0f)}, {1, Key(T::KeyDown, 'E')}, {2, Move(2.0f, 3.0f)}};
    std::vector<Seen> seen;
    onFrame = [&] {
        Seen s;
        s.key = hge->Input_GetKey();
        hge->Input_GetMousePos(&s.x, &s.y);
        seen.push_back(s);
        return false;
    };
    Initiate(options);
    ASSERT_TRUE(hge->System_Start());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, 'E');
    EXPECT_EQ(seen[0].x, 0.0f);
    EXPECT_EQ(seen[1].x, 2.0f);
    EXPECT_EQ(seen[1].y, 3.0f);
}

TEST_F(HeadlessEngineTest, KeyCodesOutsideTheTableAreNeverHeld) {
    Initiate();
    for (const int key : {-1, 0, 256, 100000}) {
        hge->Input_ApplyEvent(Key(hgeInputEvent::Type::KeyDown, key));
        EXPECT_FALSE(hge->Input_GetKeyState(key)) << key;
    }
    EXPECT_EQ(hge->Input_GetKey(), 0);
    // A move to a broken position keeps the pointer where it was.
    hge->Input_ApplyEvent(Move(10.0f, 20.0f));
    hge->Input_ApplyEvent(Move(std::nanf(""), 5.0f));
    float x = 0.0f;
    float y = 0.0f;
    hge->Input_GetMousePos(&x, &y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
}

TEST_F(HeadlessEngineTest, MessageBoxesAnswerAtOnceAndAreKept) {
    Initiate();
    testing::internal::CaptureStderr();
    EXPECT_EQ(hge->System_MessageBox("Max. 30 bugs", "", HGE_MB_OK), 1);
    EXPECT_EQ(hge->System_MessageBox("Can't load graphics.", "Error", HGE_MB_ICONERROR), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Max. 30 bugs\nError: Can't load graphics.\n");
    EXPECT_EQ(hge->System_GetMessages(),
              (std::vector<std::string>{"Max. 30 bugs", "Can't load graphics."}));
}

TEST_F(HeadlessEngineTest, LaunchRecordsTheArgumentsInsteadOfStarting) {
    Initiate();
    EXPECT_TRUE(hge->System_Launch({"xdg-open", "https://www.kelvarn.example/"}));
    EXPECT_FALSE(hge->System_Launch({}));
    ASSERT_EQ(hge->System_GetLaunches().size(), 1u);
    EXPECT_EQ(hge->System_GetLaunches()[0],
              (std::vector<std::string>{"xdg-open", "https://www.kelvarn.example/"}));
}

TEST_F(HeadlessEngineTest, LogWritesOneLineToStderrAndAppendsToTheFile) {
    const std::string logFile = (scratch / "state" / "zemabugs" / "zemabugs.log").string();
    setenv("ZEMABUGS_LOG_FILE", logFile.c_str(), 1);
    hge->Release();  // the log file is chosen when the engine is made
    hge = hgeCreate(HGE_VERSION);
    testing::internal::CaptureStderr();
    hge->System_Log("Font %s has incorrect format.", "graphics\\font.fnt");
    hge->System_Log("%d%%\nof it", 50);
    const std::string expected = "Font graphics\\font.fnt has incorrect format.\n50% of it\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(ReadText(logFile), expected);
}

TEST_F(HeadlessEngineTest, UnwritableLogFileFallsBackToStderr) {
    // A folder where the log file should be cannot be opened as a file.
    setenv("ZEMABUGS_LOG_FILE", scratch.Path().c_str(), 1);
    hge->Release();
    hge = hgeCreate(HGE_VERSION);
    testing::internal::CaptureStderr();
    hge->System_Log("first");
    hge->System_Log("second");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("first\n"), std::string::npos);
    EXPECT_NE(printed.find("second\n"), std::string::npos);
}

TEST_F(HeadlessEngineTest, WindowWithoutADisplayFailsWithAHint) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string oldDisplay = display ? display : "";
    const std::string oldWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    hge->System_SetState(HGE_STATE_SCREEN_WIDTH, 960);
    hge->System_SetState(HGE_STATE_SCREEN_HEIGHT, 960);
    hgeRunOptions options;  // the window backend
    hge->System_Configure(options);
    const bool started = hge->System_Initiate();
    if (display) {
        setenv("DISPLAY", oldDisplay.c_str(), 1);
    }
    if (wayland) {
        setenv("WAYLAND_DISPLAY", oldWayland.c_str(), 1);
    }
    EXPECT_FALSE(started);
    EXPECT_STREQ(hge->System_GetErrorMessage(),
                 "No display found. Run with --headless to play without a window.");
    EXPECT_FALSE(hge->System_IsHeadless());
}

// Frames that show nothing new are not drawn again: a paused field with the pointer still
// costs no drawing, any one thing that changes on screen is drawn in the frame it changes, and
// the pictures are the same frame for frame as when every frame is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "scene/drom_object.h"
#include "tests/app/game_fixture.h"

namespace {

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace

class StillFrameTest : public GameTest {
  protected:
    // Runs frames and says how many of them were drawn.
    long long DrawnIn(int frames) {
        const long long before = engine->System_GetDrawnFrameCount();
        Step(frames);
        return engine->System_GetDrawnFrameCount() - before;
    }
    // A field of 30 bugs, paused, the pointer still on open ground above the start line.
    void PausedField() {
        Field(30);
        MouseTo(480.0f, 40.0f);
        Press('P');
        Step(2);
        ASSERT_EQ(engine->System_GetStateInt(HGE_STATE_GAME_SPEED), 0);
    }
    std::vector<std::uint32_t> Picture() {
        std::vector<std::uint32_t> argb;
        EXPECT_TRUE(engine->Gfx_ReadFrame(argb, nullptr, nullptr));
        return argb;
    }
};

TEST_F(StillFrameTest, APausedStillFieldIsNotDrawnAgainWhileTheLoopRunsOn) {
    PausedField();
    const std::vector<std::uint32_t> before = Picture();
    const long long shown = engine->System_GetFrameCount();
    EXPECT_EQ(DrawnIn(100), 0);
    EXPECT_EQ(engine->System_GetFrameCount(), shown + 100);
    EXPECT_EQ(Picture(), before);
}

// Each change, made on a still field (paused, or idle with no bug moving), is drawn in the
// frame it shows; `still` says whether the field is still again afterwards (a pulsing ring
// never is). While paused the field does not react to the pointer or the game's keys, so
// those are tried on the idle field; the same pointer move while paused changes nothing.
TEST_F(StillFrameTest, AnyOneChangeOnScreenIsDrawn) {
    struct Case {
        const char* name;
        bool paused;
        std::function<void()> change;  // sets the input of the next frame, or shows a notice
        int key;                       // a key pressed in the next frame
        long long drawnAfter;          // frames drawn of the 20 after it
    };
    const auto overBug = [&] {
        const DROM_OBJECT* bug = Bodies().front();
        MouseTo(bug->x, bug->y);
    };
    const auto none = [] {};
    const std::vector<Case> cases = {
        // The hovered bug's properties tell its age, which grows every frame.
        {"the pointer over a bug", false, overBug, 0, 20},
        {"the pointer over a footer link", false, [&] { MouseTo(60.0f, 950.0f); }, 0, 0},
        {"a notice", true, [] { ShowNotice("Saved 30 bugs"); }, 0, 0},
        {"the graphs opened, paused", true, none, 'G', 0},
        {"the labels turned on", false, none, 'L', -1},
        {"the key card opened", false, none, HGE_KEY_F1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field(30);
        MouseTo(480.0f, 40.0f);
        if (c.paused) {
            Press('P');
            ASSERT_EQ(engine->System_GetStateInt(HGE_STATE_GAME_SPEED), 0);
        }
        Step(2);
        ASSERT_EQ(DrawnIn(5), 0);
        c.change();
        if (c.key != 0) {
            Hold(c.key);
        }
        EXPECT_EQ(DrawnIn(1), 1);
        if (c.key != 0) {
            Release(c.key);
        }
        if (c.drawnAfter >= 0) {
            EXPECT_EQ(DrawnIn(20), c.drawnAfter);
        }
        Finish();
    }
}

// Paused, the field does not react to the pointer: a move over a bug draws nothing. A
// selected bug's ring pulses with the game's time, so it stands still while paused and is
// drawn in every frame once play goes on.
TEST_F(StillFrameTest, PausedOnlyWhatStillMovesIsDrawn) {
    PausedField();
    const DROM_OBJECT* bug = Bodies().front();
    MouseTo(bug->x, bug->y);
    EXPECT_EQ(DrawnIn(10), 0);

    // Tab, a click on the list's first row, Tab again.
    Press(HGE_KEY_TAB);
    MouseTo(700.0f, 81.0f);
    Press(HGE_KEY_LBUTTON);
    Press(HGE_KEY_TAB);
    MouseTo(480.0f, 40.0f);
    Step(2);
    EXPECT_EQ(DrawnIn(20), 0);

    Press('P');
    ASSERT_NE(engine->System_GetStateInt(HGE_STATE_GAME_SPEED), 0);
    EXPECT_EQ(DrawnIn(20), 20);
}

// Unpaused, stones rolling in a rolling-stone race change every frame.
TEST_F(StillFrameTest, RollingStonesAreDrawnEveryFrame) {
    PausedField();
    Press('P');
    Press('W');
    Press('W');
    ASSERT_EQ(bugWorld.raceState, 2);
    EXPECT_EQ(DrawnIn(30), 30);
}

// The same seeded session, once with every frame drawn and once leaving repeats undrawn: the
// picture after every frame is the same.
TEST_F(StillFrameTest, EveryFrameLooksAsWhenEveryFrameIsDrawn) {
    const std::string script =
        "2 key N down\n3 key N up\n10 mouse 480 40\n20 key P down\n21 key P up\n"
        "40 mouse 481 40\n50 key L down\n51 key L up\n60 key P down\n61 key P up\n"
        "70 key P down\n71 key P up\n80 key F1 down\n81 key F1 up\n90 key ESCAPE down\n"
        "91 key ESCAPE up\n";
    std::vector<std::vector<std::uint32_t>> drawnEveryFrame;
    std::vector<long long> drawnFrames;
    for (const char* redraw : {"always", static_cast<const char*>(nullptr)}) {
        const ScopedEnvironment environment("ZEMABUGS_REDRAW", redraw);
        Start(7, script);
        for (int frame = 1; frame <= 110; ++frame) {
            Step();
            if (redraw != nullptr) {
                drawnEveryFrame.push_back(Picture());
            } else {
                ASSERT_EQ(Picture(), drawnEveryFrame[static_cast<std::size_t>(frame - 1)])
                    << "frame " << frame;
            }
        }
        drawnFrames.push_back(engine->System_GetDrawnFrameCount());
        Finish();
    }
    EXPECT_EQ(drawnFrames[0], 110);
    // The intro's fade and the running field are drawn; the paused stretches are not.
    EXPECT_LT(drawnFrames[1], 110 - 40);
}

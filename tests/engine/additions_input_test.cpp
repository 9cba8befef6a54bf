// The input that the breeder's tools read: every named key in scripts and back, wheel notches
// and the clipboard in scripts, key edges, the wheel, hiding the buttons from the playfield,
// and the scripted clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_script.h"
#include "engine/input_state.h"
#include "engine/key_names.h"
#include "tests/engine/headless_engine_fixture.h"

namespace {

using T = hgeInputEvent::Type;

hgeInputEvent Key(T type, int key) {
    hgeInputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

hgeInputEvent Wheel(int notches) {
    hgeInputEvent event;
    event.type = T::Wheel;
    event.key = notches;
    return event;
}

}  // namespace

TEST(KeyNames, EveryNamedKeyReadsAsItsCodeAndBack) {
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"TAB", HGE_KEY_TAB},
        {"F1", HGE_KEY_F1},
        {"F5", HGE_KEY_F5},
        {"F9", HGE_KEY_F9},
        {"F10", HGE_KEY_F10},
        {"F11", HGE_KEY_F11},
        {"F12", HGE_KEY_F12},
        {"SPACE", HGE_KEY_SPACE},
        {"ESCAPE", HGE_KEY_ESCAPE},
        {"ENTER", HGE_KEY_ENTER},
        {"PLUS", HGE_KEY_PLUS},
        {"MINUS", HGE_KEY_MINUS},
        {"LEFTBRACKET", HGE_KEY_LEFTBRACKET},
        {"RIGHTBRACKET", HGE_KEY_RIGHTBRACKET},
        {"LCTRL", HGE_KEY_LCTRL},
        {"RCTRL", HGE_KEY_RCTRL},
        {"LSHIFT", HGE_KEY_LSHIFT},
        {"RSHIFT", HGE_KEY_RSHIFT},
        {"UP", HGE_KEY_UP},
        {"DOWN", HGE_KEY_DOWN},
        {"LEFT", HGE_KEY_LEFT},
        {"RIGHT", HGE_KEY_RIGHT},
        {"A", 'A'},
        {"Z", 'Z'},
        {"0", '0'},
        {"9", '9'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyNames::CodeOf(c.name), c.code) << c.name;
        EXPECT_EQ(KeyNames::NameOf(c.code), c.name) << c.code;
    }
    // Each code has one name: the codes of different keys never collide.
    for (const auto& a : cases) {
        for (const auto& b : cases) {
            if (std::string(a.name) != b.name) {
                EXPECT_NE(a.code, b.code) << a.name << " and " << b.name;
            }
        }
    }
    for (const char* unknown : {"", "f1", "F0", "F13", "tab", "CTRL", "a", "AB", "+", "F1 "}) {
        EXPECT_EQ(KeyNames::CodeOf(unknown), 0) << '"' << unknown << '"';
    }
    EXPECT_TRUE(KeyNames::NameOf(0).empty());
    EXPECT_TRUE(KeyNames::NameOf(HGE_KEY_LBUTTON).empty());
    // = is the key under +: a script may name it either way, and it is written back as PLUS.
    EXPECT_EQ(KeyNames::CodeOf("EQUALS"), HGE_KEY_PLUS);
    EXPECT_EQ(KeyNames::NameOf(HGE_KEY_PLUS), "PLUS");
}

TEST(InputScript, WheelAndClipboardLinesReadAsTheirEvents) {
    const struct {
        const char* line;
        T type;
        int key;
        const char* text;
    } cases[] = {
        {"3 wheel 2", T::Wheel, 2, ""},
        {"3 wheel -5", T::Wheel, -5, ""},
        {"3 wheel +1", T::Wheel, 1, ""},
        {"3 key F1 down", T::KeyDown, HGE_KEY_F1, ""},
        {"3 key LCTRL up", T::KeyUp, HGE_KEY_LCTRL, ""},
        {"4 clipboard ZB1-0042-abc", T::Clipboard, 0, "ZB1-0042-abc"},
        // The rest of the line verbatim: inner and trailing blanks and '#' are text.
        {"4 clipboard  two  blanks # not a comment ", T::Clipboard, 0,
         " two  blanks # not a comment "},
        {"4\tclipboard\tx", T::Clipboard, 0, "x"},
        {"4 clipboard", T::Clipboard, 0, ""},
        {"4 clipboard text\r", T::Clipboard, 0, "text"},
        {"5 focus lost", T::FocusLost, 0, ""},
        {"6 focus gained", T::FocusGained, 0, ""},
        {"7 key RIGHTBRACKET down", T::KeyDown, HGE_KEY_RIGHTBRACKET, ""},
    };
    for (const auto& c : cases) {
        InputScript::Events events;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(c.line, "s.txt", events, error)) << c.line << ": " << error;
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0].second.type, c.type) << c.line;
        EXPECT_EQ(events[0].second.key, c.key) << c.line;
        EXPECT_EQ(events[0].second.text, c.text) << c.line;
    }
}

TEST(InputScript, BadWheelLinesAndUnknownKeysAreErrors) {
    for (const char* line :
         {"3 wheel", "3 wheel 1 2", "3 wheel up", "3 wheel 1.5", "3 wheel 1001",
          "3 wheel -99999999999", "3 wheel --1", "3 key F13 down", "3 key ctrl down",
          "3 clipboards x", "3 focus", "3 focus away", "3 focus lost now", "3 key [ down"}) {
        InputScript::Events events;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(line, "s.txt", events, error)) << line;
        EXPECT_EQ(error.rfind("s.txt:1: ", 0), 0u) << line << " -> " << error;
    }
}

TEST(InputState, KeyEdgesCountOnlyOnTheFrameTheKeyWentDown) {
    InputState input;
    input.BeginFrame();
    input.Apply(Key(T::KeyDown, HGE_KEY_F1));
    EXPECT_TRUE(input.Pressed(HGE_KEY_F1));
    input.EndFrame();
    input.BeginFrame();  // still held
    EXPECT_FALSE(input.Pressed(HGE_KEY_F1));
    EXPECT_TRUE(input.KeyState(HGE_KEY_F1));
    // A tap within one frame is still an edge.
    input.Apply(Key(T::KeyUp, HGE_KEY_F1));
    input.EndFrame();
    // A key that goes down between frames is an edge of the next one.
    input.Apply(Key(T::KeyDown, HGE_KEY_TAB));
    input.BeginFrame();
    input.Apply(Key(T::KeyUp, HGE_KEY_TAB));
    EXPECT_TRUE(input.Pressed(HGE_KEY_TAB));
    EXPECT_FALSE(input.Pressed(-1));
    EXPECT_FALSE(input.Pressed(InputState::kKeyCount));
}

TEST(InputState, TheFocusIsHeldUntilLostAndLostUntilGained) {
    InputState input;
    EXPECT_TRUE(input.Focused());
    hgeInputEvent focus;
    focus.type = T::FocusLost;
    input.Apply(focus);
    input.BeginFrame();
    input.EndFrame();
    EXPECT_FALSE(input.Focused());
    focus.type = T::FocusGained;
    input.Apply(focus);
    EXPECT_TRUE(input.Focused());
}

TEST(InputState, WheelNotchesAddUpWithinAFrameAndStartAgainEachFrame) {
    InputState input;
    input.BeginFrame();
    input.Apply(Wheel(2));
    input.Apply(Wheel(-5));
    EXPECT_EQ(input.Wheel(), -3);
    input.BeginFrame();
    EXPECT_EQ(input.Wheel(), 0);
    // Absurd amounts are held to a bound instead of overflowing.
    input.Apply(Wheel(2'000'000'000));
    input.Apply(Wheel(2'000'000'000));
    EXPECT_EQ(input.Wheel(), InputState::kMaxWheel);
}

TEST(InputState, HiddenButtonsReadAsUpWhileTheRawStateAndOtherKeysStay) {
    InputState input;
    input.BeginFrame();
    input.Apply(Key(T::KeyDown, HGE_KEY_LBUTTON));
    input.HideButtons(true);
    EXPECT_FALSE(input.VisibleKeyState(HGE_KEY_LBUTTON));
    EXPECT_EQ(input.VisibleKey(), 0);
    EXPECT_TRUE(input.KeyState(HGE_KEY_LBUTTON));
    EXPECT_TRUE(input.Pressed(HGE_KEY_LBUTTON));
    input.Apply(Key(T::KeyDown, 'R'));
    EXPECT_TRUE(input.VisibleKeyState('R'));
    EXPECT_EQ(input.VisibleKey(), 'R');
    input.HideButtons(false);
    EXPECT_TRUE(input.VisibleKeyState(HGE_KEY_LBUTTON));
}

TEST_F(HeadlessEngineTest, ScriptedClipboardAndWheelReachTheFrameTheyAreScriptedFor) {
    hgeRunOptions options;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("2 clipboard first # text\n3 wheel -2\n3 key F1 down\n", "s.txt",
                                   options.script, error))
        << error;
    Initiate(options);
    std::vector<bool> f1Edges;
    onFrame = [&] {
        f1Edges.push_back(hge->Input_KeyDown(HGE_KEY_F1));
        return false;
    };
    std::string text = "stale";
    EXPECT_FALSE(hge->System_GetClipboard(text));
    EXPECT_TRUE(text.empty());

    ASSERT_TRUE(hge->System_StepFrame());
    EXPECT_FALSE(hge->System_GetClipboard(text));
    ASSERT_TRUE(hge->System_StepFrame());
    ASSERT_TRUE(hge->System_GetClipboard(text));
    EXPECT_EQ(text, "first # text");
    EXPECT_EQ(hge->Input_GetMouseWheel(), 0);
    ASSERT_TRUE(hge->System_StepFrame());
    EXPECT_EQ(hge->Input_GetMouseWheel(), -2);
    EXPECT_EQ(hge->Input_GetKey(), HGE_KEY_F1);

    EXPECT_EQ(f1Edges, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(hge->Input_KeyDown(HGE_KEY_F1));  // the frame that saw it has ended
    onFrame = nullptr;

    // The game can put text there too, and read it back.
    EXPECT_TRUE(hge->System_SetClipboard("ZB1 code"));
    ASSERT_TRUE(hge->System_GetClipboard(text));
    EXPECT_EQ(text, "ZB1 code");
}

// A key the game queues during frame F reads, frame by frame, as a key scripted down for
// F + 1 and up for F + 2: held, pressed, the frame's key, and let go alike. A flood of queued
// changes stops at the queue's bound, and the queue empties with the frame that applies it.
TEST_F(HeadlessEngineTest, AQueuedKeyReadsAsAKeyScriptedForTheNextFrame) {
    struct Seen {
        bool held;
        bool pressed;
        int key;
        bool operator==(const Seen&) const = default;
    };
    hgeRunOptions options;
    std::string error;
    // R by the script; W queued by the game in frame 8 (down) and 9 (up).
    ASSERT_TRUE(InputScript::Parse("4 key R down\n5 key R up\n", "s.txt", options.script, error))
        << error;
    Initiate(options);
    std::vector<Seen> scripted;
    std::vector<Seen> queued;
    int frame = 0;
    onFrame = [&] {
        ++frame;
        const int key = hge->Input_GetKey();
        if (frame <= 5) {
            scripted.push_back(
                Seen{hge->Input_GetKeyState('R'), hge->Input_KeyDown('R'), key == 'R' ? 1 : key});
        } else {
            queued.push_back(
                Seen{hge->Input_GetKeyState('W'), hge->Input_KeyDown('W'), key == 'W' ? 1 : key});
        }
        if (frame == 8) {
            hge->Input_QueueKey('W', true);
        }
        if (frame == 9) {
            hge->Input_QueueKey('W', false);
        }
        return false;
    };
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(hge->System_StepFrame());
    }
    ASSERT_EQ(scripted[3], (Seen{true, true, 1}));
    // Frames 6 to 10 against 1 to 5.
    EXPECT_EQ(queued, scripted);

    InputState input;
    hgeInputEvent down;
    down.type = T::KeyDown;
    down.key = 'W';
    for (std::size_t i = 0; i < InputState::kMaxQueued + 10; ++i) {
        input.Queue(down);
    }
    EXPECT_FALSE(input.KeyState('W'));  // nothing before the next frame
    input.BeginFrame();
    EXPECT_TRUE(input.Pressed('W'));
    input.EndFrame();
    input.BeginFrame();  // the frame that applied the queue emptied it
    EXPECT_FALSE(input.Pressed('W'));
    EXPECT_TRUE(input.KeyState('W'));
}

// Text input, for a name being typed: typed text arrives only while it is on, the keyboard's
// keys are hidden from every other read meanwhile (so a typed R is no command), the key that
// ends it stays hidden to the end of that frame and keys held then until they are let go; the
// mouse is never hidden; scripts type with "text".
#include <gtest/gtest.h>

#include <string>

#include "engine/input_script.h"
#include "engine/input_state.h"

namespace {

using T = hgeInputEvent::Type;

hgeInputEvent Key(T type, int key) {
    hgeInputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

hgeInputEvent Typed(const std::string& text) {
    hgeInputEvent event;
    event.type = T::Text;
    event.text = text;
    return event;
}

// What the rest of the game sees of a key this frame.
bool Seen(const InputState& input, int key) {
    return input.KeyState(key) && input.VisibleKeyState(key);
}

}  // namespace

TEST(TextInput, TypedTextArrivesOnlyWhileOnAndOnlyForItsFrame) {
    InputState input;
    input.BeginFrame();
    input.Apply(Typed("lost"));
    EXPECT_EQ(input.Typed(), "");

    input.StartTextInput();
    input.Apply(Typed("Bl"));
    input.Apply(Typed("\xC3\xA9"));
    EXPECT_EQ(input.Typed(), "Bl\xC3\xA9");
    input.EndFrame();
    input.BeginFrame();
    EXPECT_EQ(input.Typed(), "");

    // A flood in one frame is cut at the limit, never grown without bound.
    input.Apply(Typed(std::string(InputState::kMaxTypedPerFrame, 'a')));
    input.Apply(Typed("b"));
    EXPECT_EQ(input.Typed().size(), InputState::kMaxTypedPerFrame);
}

TEST(TextInput, KeysAreHiddenWhileTypingButTheMouseIsNot) {
    InputState input;
    input.BeginFrame();
    input.StartTextInput();
    input.Apply(Key(T::KeyDown, 'R'));
    input.Apply(Key(T::KeyDown, HGE_KEY_ESCAPE));
    input.Apply(Key(T::KeyDown, HGE_KEY_LBUTTON));

    // The design's command keys and the tools' keys: not held, not pressed, not the last key.
    EXPECT_FALSE(input.VisibleKeyState('R'));
    EXPECT_FALSE(input.Pressed(HGE_KEY_ESCAPE));
    EXPECT_FALSE(input.PressedWithCtrl(HGE_KEY_ESCAPE));
    // The editing keys are read past the hiding.
    EXPECT_TRUE(input.RawPressed(HGE_KEY_ESCAPE));
    EXPECT_TRUE(input.KeyState('R'));
    EXPECT_TRUE(Seen(input, HGE_KEY_LBUTTON));
    EXPECT_TRUE(input.Pressed(HGE_KEY_LBUTTON));
    EXPECT_EQ(input.VisibleKey(), HGE_KEY_LBUTTON);
    input.Apply(Key(T::KeyDown, 'E'));
    EXPECT_EQ(input.VisibleKey(), 0);
}

TEST(TextInput, StoppingKeepsKeysHiddenToTheFrameEndAndHeldKeysUntilLetGo) {
    InputState input;
    input.BeginFrame();
    input.StartTextInput();
    input.EndFrame();

    // The frame in which Escape ends the typing: no one else hears that Escape.
    input.BeginFrame();
    input.Apply(Key(T::KeyDown, 'R'));
    input.Apply(Key(T::KeyDown, HGE_KEY_ESCAPE));
    input.StopTextInput();
    EXPECT_FALSE(input.TextInput());
    EXPECT_FALSE(input.Pressed(HGE_KEY_ESCAPE));
    EXPECT_FALSE(input.VisibleKeyState('R'));
    input.EndFrame();

    // R is still held: it stays hidden, so the race does not start when typing ends; the
    // released Escape and any new key are seen again.
    input.BeginFrame();
    input.Apply(Key(T::KeyUp, HGE_KEY_ESCAPE));
    input.Apply(Key(T::KeyDown, 'N'));
    EXPECT_FALSE(input.VisibleKeyState('R'));
    EXPECT_TRUE(input.VisibleKeyState('N'));
    EXPECT_TRUE(input.Pressed('N'));
    input.EndFrame();

    input.BeginFrame();
    input.Apply(Key(T::KeyUp, 'R'));
    input.EndFrame();
    input.BeginFrame();
    input.Apply(Key(T::KeyDown, 'R'));
    EXPECT_TRUE(input.VisibleKeyState('R'));
    EXPECT_TRUE(input.Pressed('R'));
}

TEST(TextInput, LosingTheFocusFreesAKeyHeldThroughTheEndOfTyping) {
    InputState input;
    input.BeginFrame();
    input.StartTextInput();
    input.Apply(Key(T::KeyDown, 'W'));
    input.StopTextInput();
    input.EndFrame();
    // Its release happened in another window: without the focus change it would stay hidden
    // for good.
    input.ReleaseAll();
    input.BeginFrame();
    input.Apply(Key(T::KeyDown, 'W'));
    EXPECT_TRUE(input.VisibleKeyState('W'));
}

TEST(TextInput, ScriptsTypeTheRestOfTheLineVerbatim) {
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"5 text Blaze", "Blaze"},
        {"5 text  two  blanks # and a sign", " two  blanks # and a sign"},
        {"5 text \xC5\xBD"
         "ofie",
         "\xC5\xBD"
         "ofie"},
        {"5 text", ""},
    };
    for (const auto& c : cases) {
        InputScript::Events events;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(c.line, "s.txt", events, error)) << c.line << ": " << error;
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0].first, 5);
        EXPECT_EQ(events[0].second.type, T::Text) << c.line;
        EXPECT_EQ(events[0].second.text, c.text) << c.line;
    }
    InputScript::Events events;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("5 key BACKSPACE down", "s.txt", events, error)) << error;
    EXPECT_EQ(events[0].second.key, HGE_KEY_BACKSPACE);
}

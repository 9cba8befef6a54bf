// The intro: the logo waits, fades out (slowly, or fast after a key or click) and gives way to
// the first population; N cuts it short.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "app/game_globals.h"
#include "tests/app/game_fixture.h"

using IntroTest = GameTest;

// Untouched, the logo stays opaque for 200 frame units, loses one alpha step a frame from the
// next frame on, and the frame after it has reached 0 brings the first five bugs.
TEST_F(IntroTest, WithoutInputTheLogoWaitsFadesOneStepAFrameAndGivesWayToTheBugs) {
    Start();
    constexpr int kLastFadeFrame = 456;
    std::vector<int> alphas;
    std::vector<int> expected;
    for (int frame = 1; frame <= kLastFadeFrame; ++frame) {
        Step();
        alphas.push_back(LogoAlpha().value_or(-1));
        expected.push_back(frame <= 201 ? 255 : 255 - (frame - 201));
        if (!Bodies().empty()) {
            ADD_FAILURE() << "bugs already at frame " << frame;
            break;
        }
    }
    EXPECT_EQ(alphas, expected);

    Step();  // frame 457: 256 frames after the fade began at frame 202
    EXPECT_FALSE(LogoAlpha().has_value());
    EXPECT_FALSE(logoObject);
    EXPECT_EQ(Bodies().size(), 5u);
    // The reset restarted the clock during that frame.
    EXPECT_EQ(frameClock, 1.0f);
}

struct FastFadeCase {
    const char* name;
    const char* script;
};

void PrintTo(const FastFadeCase& c, std::ostream* os) {
    *os << c.name;
}

class IntroFastFade : public GameTest, public ::testing::WithParamInterface<FastFadeCase> {};

// A key press or a click while the logo is opaque: from the next frame the alpha falls by 26 a
// frame, and the frame after it reaches 0 resets the world: 11 frames in all.
TEST_P(IntroFastFade, AKeyOrClickWhileOpaqueEndsTheIntroElevenFramesLater) {
    Start(1, GetParam().script);
    Step(10);
    ASSERT_EQ(LogoAlpha(), 255);
    std::vector<int> alphas;
    for (int frame = 11; frame <= 20; ++frame) {
        Step();
        alphas.push_back(LogoAlpha().value_or(-1));
    }
    EXPECT_EQ(alphas, (std::vector<int>{229, 203, 177, 151, 125, 99, 73, 47, 21, 0}));
    EXPECT_TRUE(Bodies().empty());

    Step();  // frame 21
    EXPECT_FALSE(LogoAlpha().has_value());
    EXPECT_EQ(Bodies().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Input, IntroFastFade,
                         ::testing::Values(FastFadeCase{"KeyPress", "10 key A down\n12 key A up\n"},
                                           FastFadeCase{"TapShorterThanAFrame",
                                                        "10 key SPACE down\n10 key SPACE up\n"},
                                           FastFadeCase{"Click",
                                                        "10 mouse 300 300\n10 button left down\n"
                                                        "11 button left up\n"}),
                         [](const auto& entry) { return std::string(entry.param.name); });

// N is refused on the very first frame (clock and ready time are both 0) and ends the intro on
// the second, with the full cooldown still ahead.
TEST_F(IntroTest, NewPopulationKeyEndsTheIntroAtOnce) {
    Start();
    Hold('N');
    Step();
    EXPECT_EQ(LogoAlpha(), 255);
    EXPECT_TRUE(Bodies().empty());

    Step();
    Release('N');
    EXPECT_FALSE(logoObject);
    EXPECT_EQ(Bodies().size(), 5u);
    EXPECT_EQ(frameClock, 1.0f);
    EXPECT_EQ(commandReadyAt, commandCooldown);

    const std::vector<ScreenText> texts = StepReadingText();
    EXPECT_EQ(FindText(texts, "Thank you for"), nullptr) << "the credits outlived the logo";
}

// The credits fade with the logo; hovering "Help & Credits" shows them in grey instead.
TEST_F(IntroTest, CreditsTakeTheLogoColourUnlessHelpIsHovered) {
    Start(1, "10 key A down\n11 key A up\n");
    Step(11);
    std::vector<ScreenText> texts = StepReadingText();  // frame 12: alpha 203
    ASSERT_EQ(LogoAlpha(), 203);
    for (const char* line : {"Thank you for", "Graphics Engine: HGE Relish Games", "Kelvarn"}) {
        const ScreenText* text = FindText(texts, line);
        ASSERT_NE(text, nullptr) << line;
        EXPECT_EQ(text->colour, 0xCBFFFFFFu) << line;
    }
    EXPECT_EQ(FindText(texts, "Zema Bugs"), nullptr);

    MouseTo(480.0f, 950.0f);
    texts = StepReadingText();  // frame 13
    ASSERT_NE(FindText(texts, "Thank you for"), nullptr);
    EXPECT_EQ(FindText(texts, "Thank you for")->colour, 0xFFC0C0C0u);
    ASSERT_NE(FindText(texts, "Zema Bugs"), nullptr);

    MouseTo(300.0f, 300.0f);
    Step(6);
    texts = StepReadingText();  // frame 20: alpha 0, still drawn, now invisible
    ASSERT_EQ(LogoAlpha(), 0);
    ASSERT_NE(FindText(texts, "Thank you for"), nullptr);
    EXPECT_EQ(FindText(texts, "Thank you for")->colour, 0x00FFFFFFu);

    texts = StepReadingText();  // frame 21: the intro is over
    EXPECT_EQ(FindText(texts, "Thank you for"), nullptr);
    MouseTo(480.0f, 950.0f);
    texts = StepReadingText();
    ASSERT_NE(FindText(texts, "Thank you for"), nullptr);
    EXPECT_EQ(FindText(texts, "Thank you for")->colour, 0xFFC0C0C0u);
}

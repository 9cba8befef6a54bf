// The screen: the first frames, the race lines, the footer's hover colours and the help
// overlay.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_globals.h"
#include "tests/app/game_fixture.h"

namespace {

// Packed as 0xAARRGGBB with full alpha. The tests compare colours for equality, so text drawn even
// slightly transparent would not match.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;

// Midpoint of the left and right edges. Callers compare it with 480, half of the 960 px width, and
// allow 2 px either way.
float Centre(const ScreenText& text) {
    return (text.left + text.right) * 0.5f;
}

}  // namespace

using ScreenTest = GameTest;

TEST_F(ScreenTest, FirstFramesShowTheLogoTheCreditsAndNoBugs) {
    Start();
    for (int frame = 1; frame <= 3; ++frame) {
        const std::vector<ScreenText> texts = StepReadingText();
        // The pointer is used while `texts` is still in scope; keep the vector in a named local
        // rather than passing a temporary.
        const ScreenText* counter = FindText(texts, "Bugs 0");
        // An assertion that ends the test, because the next lines dereference the pointer.
        ASSERT_NE(counter, nullptr) << "frame " << frame;
        EXPECT_EQ(counter->top, 5.0f);
        EXPECT_NEAR(Centre(*counter), 480.0f, 2.0f);
        EXPECT_EQ(counter->colour, kWhite);
        EXPECT_NE(FindText(texts, "Thank you for"), nullptr);
        EXPECT_NE(FindText(texts, "Theme, development and design: www." + makerAddress), nullptr);
    }
    EXPECT_TRUE(Bodies().empty());
    ASSERT_TRUE(logoObject);
    EXPECT_EQ(logoObject.get()->x, 480.0f);
    EXPECT_EQ(logoObject.get()->y, 380.0f);
    // Having a place in the draw order and being visible are separate: the cursor object must
    // already be in the scene while its visible flag is still false.
    ASSERT_GE(mainScene->DrawIndexOf(bugWorld.cursorObject), 0);
    EXPECT_FALSE(bugWorld.cursorObject.get()->visible);
}

// The start and finish lines are the first things drawn after the clear, across the width.
TEST_F(ScreenTest, RaceLinesLieAt896And64AcrossTheWholeWidth) {
    Start();
    StartPlay();
    const std::vector<hgeDrawCall> calls = StepRecorded();
    // Guards the fixed indexes 0 to 2 below.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, hgeDrawCall::Kind::Clear);
    EXPECT_EQ(calls[0].color, 0x00304040u);
    // Taken by position, so the order is part of the check: clear, start line, finish line. A draw
    // call slipped in between them fails the test.
    const hgeDrawCall& start = calls[1];
    const hgeDrawCall& finish = calls[2];
    ASSERT_EQ(start.kind, hgeDrawCall::Kind::Line);
    ASSERT_EQ(finish.kind, hgeDrawCall::Kind::Line);
    // Alpha 0x80 makes both lines about half transparent, the start line white and the finish line
    // nearly black.
    EXPECT_EQ(start.color, 0x80FFFFFFu);
    EXPECT_EQ(finish.color, 0x80111111u);
    // Both lines must be level and span x 0 to 960; only their heights and colours differ.
    for (const hgeDrawCall* line : {&start, &finish}) {
        EXPECT_EQ(line->x1, 0.0f);
        EXPECT_EQ(line->x2, 960.0f);
        EXPECT_EQ(line->y1, line->y2);
    }
    EXPECT_EQ(start.y1, 896.0f);
    EXPECT_EQ(finish.y1, 64.0f);
}

// One pointer position and the footer colours expected there. The cases fill it by position, and
// `middle` comes last although that text lies between the other two on screen.
struct HoverCase {
    float x;
    float y;
    bool inside;  // the pointer is inside the window
    std::uint32_t left;
    std::uint32_t right;
    std::uint32_t middle;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// HoverCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << '(' << c.x << ", " << c.y << (c.inside ? ")" : ") outside");
}

// Adds the parameter to the ordinary game fixture, which is why it derives from WithParamInterface
// and not from TestWithParam.
class FooterHover : public GameTest, public ::testing::WithParamInterface<HoverCase> {};

// Each footer text turns yellow only strictly inside its region and only while the pointer is
// in the window; the middle one brings up the help overlay with the title and the credits.
TEST_P(FooterHover, HighlightsAndHelpOverlayFollowTheRegionsStrictly) {
    const HoverCase& c = GetParam();
    Start();
    StartPlay();
    MouseTo(c.x, c.y);
    // The move comes first, so an outside case has coordinates within a footer region and only the
    // pointer's absence can keep the text white.
    if (!c.inside) {
        PointerLeaves();
    }
    const std::vector<ScreenText> texts = StepReadingText();
    const ScreenText* left = FindText(texts, "www." + makerAddress);
    const ScreenText* right = FindText(texts, "HGE Relish Games");
    const ScreenText* middle = FindText(texts, "Help & Credits");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(left->colour, c.left);
    EXPECT_EQ(right->colour, c.right);
    EXPECT_EQ(middle->colour, c.middle);
    EXPECT_EQ(left->top, 945.0f);
    EXPECT_EQ(left->left, 5.0f);
    // The same 5 px margin as on the left: 960 - 5 = 955.
    EXPECT_EQ(right->right, 955.0f);

    // The overlay has no field of its own in the case: it is expected exactly when the middle text
    // is yellow, as at x 441 but not at 440.
    const bool overlay = c.middle == kYellow;
    const ScreenText* title = FindText(texts, "Zema Bugs");
    const ScreenText* help = FindText(texts, "mouse right click = Delete bug");
    const ScreenText* credits = FindText(texts, "Thank you for");
    // Checks absence as well as presence, and stops here on a mismatch so that the block below
    // never dereferences null.
    ASSERT_EQ(title != nullptr, overlay);
    ASSERT_EQ(help != nullptr, overlay);
    ASSERT_EQ(credits != nullptr, overlay);
    if (overlay) {
        EXPECT_EQ(title->top, 520.0f);
        EXPECT_EQ(title->colour, kGrey);
        EXPECT_NEAR(Centre(*help), 480.0f, 2.0f);
        EXPECT_EQ(help->colour, kGrey);
        EXPECT_EQ(credits->top, 740.0f);
        EXPECT_EQ(credits->colour, kGrey);
        EXPECT_NE(FindText(texts, "(circles indicate parents)"), nullptr);
    }
}

// Pairs of neighbouring pixels pin each edge: y 940 is out and 941 in, x 119 in and 120 out, 860
// out and 861 in, 440 out and 441 in, 519 in and 520 out. The last three put the pointer over each
// region in turn, but outside the window.
INSTANTIATE_TEST_SUITE_P(Regions, FooterHover,
                         ::testing::Values(HoverCase{100, 940, true, kWhite, kWhite, kWhite},
                                           HoverCase{100, 941, true, kYellow, kWhite, kWhite},
                                           HoverCase{119, 950, true, kYellow, kWhite, kWhite},
                                           HoverCase{120, 950, true, kWhite, kWhite, kWhite},
                                           HoverCase{860, 950, true, kWhite, kWhite, kWhite},
                                           HoverCase{861, 950, true, kWhite, kYellow, kWhite},
                                           HoverCase{440, 950, true, kWhite, kWhite, kWhite},
                                           HoverCase{441, 950, true, kWhite, kWhite, kYellow},
                                           HoverCase{519, 950, true, kWhite, kWhite, kYellow},
                                           HoverCase{520, 950, true, kWhite, kWhite, kWhite},
                                           HoverCase{100, 950, false, kWhite, kWhite, kWhite},
                                           HoverCase{480, 950, false, kWhite, kWhite, kWhite},
                                           HoverCase{900, 950, false, kWhite, kWhite, kWhite}));

// The counter shows the population that the frame's world update counted.
TEST_F(ScreenTest, CounterShowsTheBugsOfThisFrame) {
    Start();
    // Twelve differs from the "Bugs 0" of the opening frames, so a counter stuck at its first text
    // would fail.
    StartPlay(12);
    const std::vector<ScreenText> texts = StepReadingText();
    EXPECT_NE(FindText(texts, "Bugs 12"), nullptr);
}

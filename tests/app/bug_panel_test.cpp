// The bug panel: labels, life and stamina bars, the hovered bug's property lines and the
// circles around its parents.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/game_globals.h"
#include "tests/app/game_fixture.h"
#include "world/zbug_data.h"

namespace {

constexpr std::uint32_t kBarBackground = 0x80FFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kOrange = 0xFFFF8000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// The bug graphic is 46 x 46 with its hot spot at (23, 16); a body at (480, 500) puts its
// label at 464, its life bar at 479 and its stamina bar at 527, both from x 457 to 503.
constexpr float kBugX = 480.0f;
constexpr float kBugY = 500.0f;
constexpr float kBarLeft = 457.0f;
constexpr float kBarRight = 503.0f;
constexpr float kLifeBarY = 479.0f;
constexpr float kStaminaBarY = 527.0f;
constexpr float kLabelTop = 464.0f;
constexpr float kFirstPropertyTop = 526.0f;

std::vector<hgeDrawCall> LinesAt(const std::vector<hgeDrawCall>& calls, float y) {
    std::vector<hgeDrawCall> lines;
    for (const hgeDrawCall& line : LinesOf(calls)) {
        if (line.y1 == y && line.y2 == y) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

// One bug at (480, 500) with known genes: maximum life 15000, maximum stamina 17,
// regeneration 0.04, power 10, mass 12, top speed 4.25. The pointer rests far from it.
class PanelTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Start();
        StartPlay(1);
        Step();
        ASSERT_EQ(Bodies().size(), 1u);
        bug = Bodies().front();
        bug->SetX(kBugX);
        bug->SetY(kBugY);
        for (const auto& [gene, value] : {std::pair<const char*, int>{"life", 1},
                                          {"stamina", 16},
                                          {"regeneration", 3},
                                          {"power", 9},
                                          {"mass", 7},
                                          {"speed", 5}}) {
            ASSERT_NO_FATAL_FAILURE(SetGene(bug, gene, value));
        }
        record = &RecordOf(bug);
        MouseTo(50.0f, 50.0f);
        Step();
    }

    // Sets the life that the next frame's panel will see: the world update takes one first.
    void LifeOnScreen(float life) { record->life = life + 1.0f; }

    DROM_OBJECT* bug = nullptr;
    ZBUGDATA* record = nullptr;
};

struct BlinkCase {
    const char* name;
    float life;
    bool labels;
    int shownOf100;
};

void PrintTo(const BlinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LifeBarBlink : public PanelTest, public ::testing::WithParamInterface<BlinkCase> {};

// Without labels a bug's life bar shows only in its last 9000 frames, and then only in the
// first 25 frames of every 50 of the clock; with labels it is steady.
TEST_P(LifeBarBlink, ShowsByLifeLabelsAndClock) {
    const BlinkCase& c = GetParam();
    bugWorld.showLabels = c.labels ? 1 : 0;
    int shown = 0;
    for (int frame = 0; frame < 100; ++frame) {
        LifeOnScreen(c.life);
        const std::vector<hgeDrawCall> calls = StepRecorded();
        const std::vector<hgeDrawCall> bar = LinesAt(calls, kLifeBarY);
        const bool visible = !bar.empty();
        shown += visible ? 1 : 0;
        if (c.shownOf100 == 50) {
            EXPECT_EQ(visible, static_cast<int>(frameClock) % 50 < 25) << "clock " << frameClock;
        }
        const bool labelled = FindText(reader.Read(calls), "ZBug") != nullptr;
        EXPECT_EQ(labelled, c.labels);
    }
    EXPECT_EQ(shown, c.shownOf100);
}

INSTANTIATE_TEST_SUITE_P(Life, LifeBarBlink,
                         ::testing::Values(BlinkCase{"Young", 9001.0f, false, 0},
                                           BlinkCase{"Old", 9000.0f, false, 50},
                                           BlinkCase{"Older", 100.0f, false, 50},
                                           BlinkCase{"YoungLabelled", 9001.0f, true, 100},
                                           BlinkCase{"OldLabelled", 9000.0f, true, 100}),
                         [](const auto& entry) { return std::string(entry.param.name); });

struct LifeColourCase {
    float life;  // of 15000
    std::uint32_t colour;
    float barEnd;  // 457 + life / 15000 * 46, cut to a whole pixel
};

void PrintTo(const LifeColourCase& c, std::ostream* os) {
    *os << "life " << c.life;
}

class LifeBarColour : public PanelTest, public ::testing::WithParamInterface<LifeColourCase> {};

// Red up to a quarter, orange up to half, yellow up to three quarters, green above; the
// foreground runs from the sprite's left edge in proportion to the life left.
TEST_P(LifeBarColour, ChangesAtTheQuarters) {
    bugWorld.showLabels = 1;
    LifeOnScreen(GetParam().life);
    const std::vector<hgeDrawCall> bar = LinesAt(StepRecorded(), kLifeBarY);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].color, kBarBackground);
    EXPECT_EQ(bar[0].x1, kBarLeft);
    EXPECT_EQ(bar[0].x2, kBarRight);
    EXPECT_EQ(bar[1].color, GetParam().colour);
    EXPECT_EQ(bar[1].x1, kBarLeft);
    EXPECT_EQ(bar[1].x2, GetParam().barEnd);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, LifeBarColour,
                         ::testing::Values(LifeColourCase{3750.0f, kRed, 468.0f},
                                           LifeColourCase{3751.0f, kOrange, 468.0f},
                                           LifeColourCase{7500.0f, kOrange, 480.0f},
                                           LifeColourCase{11250.0f, kYellow, 491.0f},
                                           LifeColourCase{11251.0f, kGreen, 491.0f},
                                           LifeColourCase{15000.0f, kGreen, 503.0f}));

// The stamina bar appears once stamina has been spent; its yellow part is stamina over the
// maximum of the sprite's width. The world update regenerates 0.04 before the panel draws.
TEST_F(PanelTest, StaminaBarShowsWhatIsLeft) {
    std::vector<hgeDrawCall> calls = StepRecorded();
    ASSERT_EQ(record->stamina, 17.0f);
    EXPECT_TRUE(LinesAt(calls, kStaminaBarY).empty()) << "a rested bug shows no stamina bar";

    for (const float stamina : {0.0f, 4.21f, 16.9f}) {
        record->stamina = stamina;
        calls = StepRecorded();
        const std::vector<hgeDrawCall> bar = LinesAt(calls, kStaminaBarY);
        ASSERT_EQ(bar.size(), 2u) << stamina;
        EXPECT_EQ(bar[0].color, kBarBackground);
        EXPECT_EQ(bar[0].x1, kBarLeft);
        EXPECT_EQ(bar[0].x2, kBarRight);
        EXPECT_EQ(bar[1].color, kYellow);
        EXPECT_EQ(bar[1].x1, kBarLeft);
        EXPECT_EQ(bar[1].x2, std::trunc(record->stamina / 17.0f * 46.0f + kBarLeft)) << stamina;
    }
}

// The hovered bug shows its label, a steady life bar and seven grey property lines, 10
// pixels apart, centred under it, even with labels off.
TEST_F(PanelTest, HoveredBugShowsItsLabelAndProperties) {
    record->generation = 7;
    record->stamina = 3.46f;  // 3.50 once regenerated
    record->life = 7001.6f;   // 7000.6 on screen
    MouseTo(kBugX, kBugY);
    const std::vector<hgeDrawCall> calls = StepRecorded();
    ASSERT_TRUE(bugWorld.hoverObject == bug);
    const std::vector<ScreenText> texts = reader.Read(calls);

    const ScreenText* label = FindText(texts, "ZBug");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->top, kLabelTop);
    EXPECT_EQ(label->colour, 0xFFFFFFFFu);
    EXPECT_NEAR((label->left + label->right) * 0.5f, kBugX, 2.0f);
    EXPECT_EQ(LinesAt(calls, kLifeBarY).size(), 2u);

    const std::vector<std::string> lines = {
        "stamina 3.50/17.00", "regeneration 0.04", "power 10",    "mass 12",
        "max. speed 4.25",    "life 7001/15000",   "generation 7"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ScreenText* text = FindText(texts, lines[i]);
        ASSERT_NE(text, nullptr) << lines[i];
        EXPECT_EQ(text->top, kFirstPropertyTop + 10.0f * static_cast<float>(i)) << lines[i];
        EXPECT_EQ(text->colour, 0xFFA0A0A0u) << lines[i];
        EXPECT_NEAR((text->left + text->right) * 0.5f, kBugX, 2.0f) << lines[i];
    }
}

// A bug that dies of age in the world update of a frame is gone from that frame's panel.
TEST_F(PanelTest, HoveredBugThatDiesShowsNoDetails) {
    MouseTo(kBugX, kBugY);
    Step();
    ASSERT_TRUE(bugWorld.hoverObject == bug);
    record->life = 1.0f;
    const std::vector<ScreenText> texts = StepReadingText();
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(FindText(texts, "ZBug"), nullptr);
    EXPECT_EQ(FindText(texts, "generation 1"), nullptr);
}

namespace {

// Checks a parent circle: 16 chords of radius 18 around (x, y), the first starting at angle 0.
void ExpectCircle(const std::vector<hgeDrawCall>& chords, float x, float y) {
    ASSERT_EQ(chords.size(), 16u);
    EXPECT_NEAR(chords[0].x1, x + 18.0f, 1e-3f);
    EXPECT_NEAR(chords[0].y1, y, 1e-3f);
    std::set<long> angles;
    for (const hgeDrawCall& chord : chords) {
        EXPECT_NEAR(std::hypot(chord.x1 - x, chord.y1 - y), 18.0f, 1e-3f);
        EXPECT_NEAR(std::hypot(chord.x2 - x, chord.y2 - y), 18.0f, 1e-3f);
        angles.insert(std::lround(std::atan2(chord.y1 - y, chord.x1 - x) * 1000.0));
    }
    EXPECT_EQ(angles.size(), 16u) << "the chords do not go round the circle";
}

}  // namespace

// A bred child, hovered, circles both parents; a bug of a new population has no parents to
// circle; a deleted parent loses its circle.
TEST_F(GameTest, HoveredChildCirclesTheParentsThatLive) {
    constexpr std::uint32_t kParentA = 0xFFA08080;
    constexpr std::uint32_t kParentB = 0xFF8080A0;
    Start();
    StartPlay(2);
    Step();
    DROM_OBJECT* target = Bodies()[0];
    DROM_OBJECT* dragged = Bodies()[1];
    target->SetX(300.0f);
    target->SetY(500.0f);
    dragged->SetX(600.0f);
    dragged->SetY(500.0f);
    DROM_OBJECT* child = Breed(dragged, target);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->x, 284.0f);
    EXPECT_EQ(child->y, 468.0f);
    EXPECT_EQ(RecordOf(child).generation, 2);
    EXPECT_TRUE(RecordOf(child).parentB == dragged);

    // Spread the family out so each circle stands alone.
    target->SetX(200.0f);
    target->SetY(300.0f);
    dragged->SetX(700.0f);
    dragged->SetY(300.0f);
    child->SetX(480.0f);
    child->SetY(600.0f);
    MouseTo(480.0f, 600.0f);
    std::vector<hgeDrawCall> calls = StepRecorded();
    ASSERT_TRUE(bugWorld.hoverObject == child);
    ExpectCircle(LinesOf(calls, kParentA), 200.0f, 300.0f);
    ExpectCircle(LinesOf(calls, kParentB), 700.0f, 300.0f);
    EXPECT_NE(FindText(reader.Read(calls), "generation 2"), nullptr);

    MouseTo(200.0f, 300.0f);
    calls = StepRecorded();
    ASSERT_TRUE(bugWorld.hoverObject == target);
    EXPECT_TRUE(LinesOf(calls, kParentA).empty());
    EXPECT_TRUE(LinesOf(calls, kParentB).empty());

    MouseTo(700.0f, 300.0f);  // delete the dragged parent
    Hold(HGE_KEY_RBUTTON);
    Step();
    Release(HGE_KEY_RBUTTON);
    ASSERT_EQ(Bodies().size(), 2u);
    MouseTo(480.0f, 600.0f);
    calls = StepRecorded();
    ASSERT_TRUE(bugWorld.hoverObject == child);
    ExpectCircle(LinesOf(calls, kParentA), 200.0f, 300.0f);
    EXPECT_TRUE(LinesOf(calls, kParentB).empty());
}

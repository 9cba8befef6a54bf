// Whole frames against reviewed pictures: the intro, the help overlay and a hovered child with
// its parents circled. ZEMA_UPDATE_REFERENCE=1 rewrites the pictures instead of comparing.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_time.h"
#include "stable/player_profile.h"
#include "tests/app/game_fixture.h"
#include "tests/support/reference_picture.h"
#include "ui/overlay_switcher.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReferenceFolder = fs::path(ZEMA_SOURCE_DIR) / "tests/data/app";

}  // namespace

class GoldenScreen;

struct GoldenCase {
    const char* name;
    std::function<void(GoldenScreen&)> play;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class GoldenScreen : public GameTest, public ::testing::WithParamInterface<GoldenCase> {
  public:
    using GameTest::Bodies;
    using GameTest::Breed;
    using GameTest::Hold;
    using GameTest::KeepInterfaceScale;
    using GameTest::MouseTo;
    using GameTest::Release;
    using GameTest::scratch;
    using GameTest::SetGene;
    using GameTest::Start;
    using GameTest::StartPlay;
    using GameTest::Step;
};

// The software renderer is deterministic; the tolerance only absorbs rounding in filtering.
TEST_P(GoldenScreen, FrameLooksLikeTheReviewedPicture) {
    GetParam().play(*this);
    ASSERT_TRUE(started);
    const fs::path actual = scratch / "frame.png";
    ASSERT_TRUE(engine->System_Snapshot(actual.c_str()));
    ExpectLooksLikeReference(actual, kReferenceFolder / (std::string(GetParam().name) + ".png"),
                             PictureTolerance{},
                             "zema_golden_" + std::string(GetParam().name) + ".png");
}

namespace {

void Intro(GoldenScreen& test) {
    test.Start(1);
    test.Step(60);
}

void HelpOverlay(GoldenScreen& test) {
    test.Start(1);
    test.StartPlay(5);
    test.MouseTo(480.0f, 950.0f);
    test.Step(2);
}

// Two bugs bred, the family spread out, the child under the pointer.
void HoveredChild(GoldenScreen& test) {
    test.Start(1);
    test.StartPlay(4);
    test.Step();
    DROM_OBJECT* target = test.Bodies()[0];
    DROM_OBJECT* dragged = test.Bodies()[1];
    target->SetX(360.0f);
    target->SetY(500.0f);
    dragged->SetX(640.0f);
    dragged->SetY(500.0f);
    DROM_OBJECT* child = test.Breed(dragged, target);
    ASSERT_NE(child, nullptr);
    target->SetX(380.0f);
    target->SetY(400.0f);
    dragged->SetX(580.0f);
    dragged->SetY(400.0f);
    child->SetX(480.0f);
    child->SetY(520.0f);
    test.MouseTo(480.0f, 520.0f);
    test.Step(2);
    ASSERT_TRUE(bugWorld.hoverObject == child);
}

// A race of three just over: the banner names the winner with its time and the next two.
void RaceBanner(GoldenScreen& test) {
    test.Start(1);
    test.StartPlay(3);
    test.Step();
    const int powers[] = {2, 4, 3};
    for (int i = 0; i < 3; ++i) {
        DROM_OBJECT* body = test.Bodies()[static_cast<std::size_t>(i)];
        for (const auto& [gene, value] : {std::pair<const char*, int>{"mass", 0},
                                          {"stamina", 31},
                                          {"regeneration", 15},
                                          {"speed", 15},
                                          {"life", 31}}) {
            GoldenScreen::SetGene(body, gene, value);
        }
        GoldenScreen::SetGene(body, "power", powers[i]);
    }
    test.Hold('R');
    test.Step();
    test.Release('R');
    for (int frame = 0; frame < 1000 && bugWorld.raceState != 0; ++frame) {
        test.Step();
    }
    test.MouseTo(900.0f, 700.0f);
    test.Step(2);
}

// F1 over a population: the key card.
void KeyCardOverlay(GoldenScreen& test) {
    test.Start(1);
    test.StartPlay(5);
    test.Step();
    test.Hold(HGE_KEY_F1);
    test.Step();
    test.Release(HGE_KEY_F1);
    test.Step();
}

// A bred population raced at 8x for a while, then the graphs (G) over it.
void Graphs(GoldenScreen& test) {
    test.Start(1);
    test.StartPlay(6);
    test.Step();
    std::vector<DROM_OBJECT*> bugs = test.Bodies();
    DROM_OBJECT* first = test.Breed(bugs[1], bugs[0]);
    DROM_OBJECT* second = test.Breed(bugs[3], bugs[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(test.Breed(second, first), nullptr);
    test.MouseTo(-100.0f, -100.0f);
    timeControl.SetSpeed(8);
    test.Hold('E');
    test.Step(450);
    test.Release('E');
    test.Step(30);
    ASSERT_GE(populationStats.Races().size(), 3u);
    // As a press of G would.
    Overlays().HandleKeys([](int key) { return key == 'G'; }, HGE_KEY_ESCAPE);
    test.Step();
    ASSERT_STREQ(Overlays().OpenName(), "graphs");
}

// Three children bred and a race won, then the goals panel (O): the goals reached so far, the
// colour book with the children's colours, the medals and classes still to win.
void GoalsPanel(GoldenScreen& test) {
    test.Start(1);
    test.StartPlay(6);
    test.Step();
    std::vector<DROM_OBJECT*> bugs = test.Bodies();
    DROM_OBJECT* first = test.Breed(bugs[1], bugs[0]);
    DROM_OBJECT* second = test.Breed(bugs[3], bugs[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(test.Breed(second, first), nullptr);
    test.MouseTo(-100.0f, -100.0f);
    timeControl.SetSpeed(8);
    test.Hold('R');
    test.Step();
    test.Release('R');
    test.Step(200);
    Overlays().HandleKeys([](int key) { return key == 'O'; }, HGE_KEY_ESCAPE);
    test.Step();
    ASSERT_STREQ(Overlays().OpenName(), "goals");
}

// A player who has won two race classes and one endurance class: the goals panel with their
// emblems filled, the classes they opened in white, the closed ones dimmed, and the endurance
// race chosen for the number keys.
void GoalsPanelWithClasses(GoldenScreen& test) {
    PlayerProfile profile;
    profile.raced = true;
    profile.goals = {"breed-child", "first-class"};
    profile.classesWon = {2, 1, 0};
    std::string error;
    ASSERT_TRUE(PlayerProfileFile::Save(
        (test.scratch / "data" / "zemabugs" / "profile.json").string(), profile, error))
        << error;
    test.Start(1);
    test.StartPlay(5);
    test.Step();
    test.MouseTo(-100.0f, -100.0f);
    Overlays().HandleKeys([](int key) { return key == 'O'; }, HGE_KEY_ESCAPE);
    test.Step();
    ASSERT_STREQ(Overlays().OpenName(), "goals");
    test.Hold(HGE_KEY_RIGHT);
    test.Step();
    test.Release(HGE_KEY_RIGHT);
    test.Step();
}

}  // namespace

// The same panels with the breeder's panels and texts at 150 %.
template <void (*Play)(GoldenScreen&)>
void AtLargest(GoldenScreen& test) {
    test.KeepInterfaceScale(150);
    Play(test);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenScreen,
    ::testing::Values(GoldenCase{"intro", Intro}, GoldenCase{"help_overlay", HelpOverlay},
                      GoldenCase{"hovered_child", HoveredChild},
                      GoldenCase{"race_banner", RaceBanner}, GoldenCase{"key_card", KeyCardOverlay},
                      GoldenCase{"graphs", Graphs}, GoldenCase{"goals_panel", GoalsPanel},
                      GoldenCase{"goals_panel_classes", GoalsPanelWithClasses},
                      GoldenCase{"race_banner_150", AtLargest<RaceBanner>},
                      GoldenCase{"key_card_150", AtLargest<KeyCardOverlay>},
                      GoldenCase{"graphs_150", AtLargest<Graphs>}),
    [](const auto& entry) { return std::string(entry.param.name); });

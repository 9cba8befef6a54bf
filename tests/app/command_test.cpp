// Frame commands: the shared cooldown, the keys L, N, R, W and E, and the footer links.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/game_globals.h"
#include "tests/app/game_fixture.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// What a command can visibly change: the label flag and which population is on the field.
std::pair<int, std::uint64_t> CommandTrace(const std::vector<DROM_OBJECT*>& bodies) {
    return {bugWorld.showLabels, bodies.empty() ? 0 : bodies.front()->serial};
}

}  // namespace

class HeldKeyPace : public GameTest, public ::testing::WithParamInterface<char> {};

// A held key acts on the first frame after each 17.5 frame units: every 18 frames, never on
// the first frame of a fresh world.
TEST_P(HeldKeyPace, ActsEveryEighteenFrames) {
    Start();
    StartPlay();
    Hold(GetParam());
    std::vector<int> acted;
    for (int frame = 1; frame <= 100; ++frame) {
        const auto before = CommandTrace(Bodies());
        Step();
        if (CommandTrace(Bodies()) != before) {
            acted.push_back(frame);
        }
    }
    EXPECT_EQ(acted, (std::vector<int>{2, 20, 38, 56, 74, 92}));
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeyPace, ::testing::Values('L', 'N'),
                         [](const auto& entry) { return std::string(1, entry.param); });

// L wins every time the cooldown allows a command; N gets its turn only once L is let go.
TEST_F(GameTest, LabelsAndNewPopulationHeldTogetherOnlyLabelsAct) {
    Start();
    StartPlay();
    const std::uint64_t population = Bodies().front()->serial;
    Hold('L');
    Hold('N');
    std::vector<int> toggles;
    for (int frame = 1; frame <= 60; ++frame) {
        const int labels = bugWorld.showLabels;
        Step();
        if (bugWorld.showLabels != labels) {
            toggles.push_back(frame);
        }
    }
    EXPECT_EQ(toggles, (std::vector<int>{2, 20, 38, 56}));
    EXPECT_EQ(Bodies().front()->serial, population);

    Release('L');
    Step(13);  // frames 61 to 73: the cooldown of frame 56 still runs
    EXPECT_EQ(Bodies().front()->serial, population);
    Step();  // frame 74
    EXPECT_NE(Bodies().front()->serial, population);
    EXPECT_EQ(bugWorld.showLabels, 0);
}

// N restarts the clock before its cooldown is taken, so the next command waits the full 17.5
// frame units from the reset.
TEST_F(GameTest, AfterNewPopulationTheNextCommandWaitsTheFullCooldown) {
    Start();
    StartPlay();
    Hold('N');
    Step(2);
    Release('N');
    ASSERT_EQ(frameClock, 1.0f);
    ASSERT_EQ(commandReadyAt, 17.5f);
    Hold('L');
    Step(17);  // up to frame 19
    EXPECT_EQ(bugWorld.showLabels, 0);
    Step();  // frame 20
    EXPECT_EQ(bugWorld.showLabels, 1);
}

struct RaceKeyCase {
    char key;
    int afterFrame2;   // the request
    int afterFrame3;   // the line-up has run
    int afterFrame20;  // the key's second turn
};

void PrintTo(const RaceKeyCase& c, std::ostream* os) {
    *os << c.key;
}

class RaceKeyHeld : public GameTest, public ::testing::WithParamInterface<RaceKeyCase> {};

// R and W toggle: held, they stop their own race at their next turn. E only ever starts one.
TEST_P(RaceKeyHeld, StartsARaceAndOnlyRaceAndStoneKeysStopIt) {
    Start();
    StartPlay();
    Hold(GetParam().key);
    Step();
    EXPECT_EQ(bugWorld.raceState, 0) << "no command on the first frame";
    Step();
    EXPECT_EQ(bugWorld.raceState, GetParam().afterFrame2);
    Step();
    EXPECT_EQ(bugWorld.raceState, GetParam().afterFrame3);
    Step(17);
    EXPECT_EQ(bugWorld.raceState, GetParam().afterFrame20);
}

INSTANTIATE_TEST_SUITE_P(Keys, RaceKeyHeld,
                         ::testing::Values(RaceKeyCase{'R', 1, 2, 0}, RaceKeyCase{'W', 1, 2, 0},
                                           RaceKeyCase{'E', 1, 2, 2}),
                         [](const auto& entry) { return std::string(1, entry.param.key); });

// Held E: the moment a race is won, the next one is requested in the same frame, so the race
// state never rests at 0.
TEST_F(GameTest, HeldEnduranceKeyStartsTheNextRaceWhenOneEnds) {
    Start(3);
    StartPlay();
    Hold('E');
    Step(2);
    ASSERT_EQ(bugWorld.raceState, 1);
    int restarts = 0;
    for (int frame = 3; frame <= 6000 && restarts < 2; ++frame) {
        const int before = bugWorld.raceState;
        Step();
        ASSERT_NE(bugWorld.raceState, 0) << "frame " << frame;
        if (before == 2 && bugWorld.raceState == 1) {
            ++restarts;
            float leader = screenHeight;
            for (const DROM_OBJECT* body : Bodies()) {
                leader = std::min(leader, body->y);
            }
            EXPECT_LE(leader, static_cast<float>(bugWorld.finishLineY))
                << "a new race began before the last one was won (frame " << frame << ")";
        }
    }
    EXPECT_EQ(restarts, 2);
}

// A long endurance series from the real start: bugs run themselves out and live on what they
// regenerate, so a regeneration a bit low shows in the stamina after a thousand frames. The
// value is the stamina worked out with every trait rounded once (regeneration gene 4: the
// float nearest 0.05).
TEST_F(GameTest, EnduranceSeriesRegeneratesByTheRoundedTraits) {
    Start(7, "20 key E down\n");
    Step(1000);
    const ZBUGDATA* tired = nullptr;
    for (int i = 0; i < bugWorld.RecordCount(); ++i) {
        const ZBUGDATA* record = bugWorld.RecordAt(i);
        if (record->genome.GeneValue("power") == 11 && record->genome.GeneValue("mass") == 4 &&
            record->genome.GeneValue("regeneration") == 4) {
            tired = record;
        }
    }
    ASSERT_NE(tired, nullptr);
    EXPECT_LT(tired->stamina, ZBUG::Trait(tired, "stamina"));
    EXPECT_EQ(tired->stamina, 0.0334387943f);
}

struct RaceStartCase {
    char key;
    int bugs;
    int raceState;
    bool refused;
};

void PrintTo(const RaceStartCase& c, std::ostream* os) {
    *os << c.key << ' ' << c.bugs << " bugs";
}

class RaceStart : public GameTest, public ::testing::WithParamInterface<RaceStartCase> {};

// The rolling-stone race takes at most 30 bugs; the plain and endurance races take any number.
TEST_P(RaceStart, StoneRaceIsRefusedAboveThirtyBugs) {
    const RaceStartCase& c = GetParam();
    Start();
    StartPlay(c.bugs);
    Hold(c.key);
    Step(2);
    EXPECT_EQ(bugWorld.bugCount, c.bugs);
    EXPECT_EQ(bugWorld.raceState, c.raceState);
    const std::vector<std::string> expected =
        c.refused ? std::vector<std::string>{"Max. 30 bugs"} : std::vector<std::string>{};
    EXPECT_EQ(shownMessages, expected);
    EXPECT_EQ(engine->System_GetMessages(), expected);
    // A refused start still uses up the command.
    EXPECT_EQ(commandReadyAt, 1.0f + commandCooldown);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RaceStart,
    ::testing::Values(RaceStartCase{'W', 30, 1, false}, RaceStartCase{'W', 31, 0, true},
                      RaceStartCase{'R', 31, 1, false}, RaceStartCase{'E', 31, 1, false},
                      RaceStartCase{'R', 1, 1, false}),
    [](const auto& entry) {
        return std::string(1, entry.param.key) + std::to_string(entry.param.bugs);
    });

class RaceStop : public GameTest, public ::testing::WithParamInterface<char> {};

// Stopping is not starting: W stops a race of 40 bugs without a word.
TEST_P(RaceStop, RaceOrStoneKeyStopsARunningRaceWhateverTheCount) {
    Start();
    StartPlay(40);
    Hold('R');
    Step(2);
    Release('R');
    Step(8);
    ASSERT_EQ(bugWorld.raceState, 2);
    Hold(GetParam());
    Step(10);  // frame 20: the cooldown of frame 2 has run out
    EXPECT_EQ(bugWorld.raceState, 0);
    EXPECT_TRUE(shownMessages.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, RaceStop, ::testing::Values('R', 'W'),
                         [](const auto& entry) { return std::string(1, entry.param); });

struct LinkCase {
    float x;
    float y;
    const std::string* link;  // null: nothing is launched
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << '(' << c.x << ", " << c.y << ')';
}

class FooterClick : public GameTest, public ::testing::WithParamInterface<LinkCase> {};

// The link regions are open on every side: y above 940, x below 120 or above 860.
TEST_P(FooterClick, LaunchesOnlyStrictlyInsideALinkRegion) {
    const LinkCase& c = GetParam();
    Start();
    StartPlay();
    MouseTo(c.x, c.y);
    Hold(HGE_KEY_LBUTTON);
    Step(2);
    if (c.link == nullptr) {
        EXPECT_TRUE(launchedCommands.empty());
        EXPECT_TRUE(engine->System_GetLaunches().empty());
        return;
    }
    EXPECT_EQ(launchedCommands, std::vector<std::string>{"Explorer " + *c.link});
    EXPECT_EQ(engine->System_GetLaunches(),
              (std::vector<std::vector<std::string>>{{"xdg-open", *c.link}}));
}

INSTANTIATE_TEST_SUITE_P(
    Borders, FooterClick,
    ::testing::Values(LinkCase{100, 940, nullptr}, LinkCase{100, 941, &makerLink},
                      LinkCase{120, 950, nullptr}, LinkCase{119, 950, &makerLink},
                      LinkCase{860, 950, nullptr}, LinkCase{861, 950, &engineLink},
                      LinkCase{959, 959, &engineLink}, LinkCase{480, 950, nullptr}));

TEST_F(GameTest, LinkCommandIsExplorerABlankAndTheWebAddress) {
    Start();
    StartPlay();
    MouseTo(10, 950);
    Hold(HGE_KEY_LBUTTON);
    Step(2);
    ASSERT_EQ(launchedCommands.size(), 1u);
    EXPECT_EQ(launchedCommands[0].rfind("Explorer https://", 0), 0u) << launchedCommands[0];
}

// A button held over a link opens it again at the command pace.
TEST_F(GameTest, HeldButtonOverALinkLaunchesAtTheCommandPace) {
    Start();
    StartPlay();
    MouseTo(900, 950);
    Hold(HGE_KEY_LBUTTON);
    Step(40);  // frames 2, 20 and 38
    EXPECT_EQ(launchedCommands.size(), 3u);
}

struct LongGameCase {
    const char* name;
    float clock;  // the shell clock when L is first held
    std::vector<int> toggles;
};

void PrintTo(const LongGameCase& c, std::ostream* os) {
    *os << c.name;
}

class LongGame : public GameTest, public ::testing::WithParamInterface<LongGameCase> {};

// The shell clock is a float: left alone it stops at 2^24 frame units (about 93 hours without
// N), and with it every command. A held L keeps its pace through a very long game, and a clock
// that had already stopped starts again.
TEST_P(LongGame, HeldKeyKeepsItsPace) {
    Start();
    StartPlay();
    frameClock = GetParam().clock;
    Hold('L');
    std::vector<int> toggles;
    for (int frame = 1; frame <= 40; ++frame) {
        const int labels = bugWorld.showLabels;
        Step();
        if (bugWorld.showLabels != labels) {
            toggles.push_back(frame);
        }
    }
    EXPECT_EQ(toggles, GetParam().toggles);
    EXPECT_LT(frameClock, 1'000'000.0f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, LongGame,
                         ::testing::Values(LongGameCase{"NearAMillion", 999'990.0f, {1, 19, 37}},
                                           LongGameCase{"Stopped", 16'777'216.0f, {1, 21, 39}}),
                         [](const auto& entry) { return std::string(entry.param.name); });

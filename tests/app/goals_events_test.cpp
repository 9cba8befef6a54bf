// The goals hear the hub's events: a race won with help (a bug dragged, dropped, deleted,
// hatched or bred after the line-up) earns no win, medal or goal, while the same race won
// without help earns them all; a won endurance series of three by one bug, and not one won by
// turns.
#include <gtest/gtest.h>

#include <string>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/state_dump.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/race_tracker.h"
#include "tests/app/game_fixture.h"

namespace {

bool DumpHas(const std::string& piece) {
    return StateDumpJson().find(piece) != std::string::npos;
}

}  // namespace

class GoalsHearEvents : public GameTest {
  protected:
    // The tracker told of a race of `kind` that the first bug won in `frames` frames, the
    // winner standing past the finish line; then its end announced, assisted or not.
    void RaceWon(RaceKind kind, long long frames, bool assisted, int bug = 0) {
        DROM_OBJECT* winner = Bodies().at(static_cast<std::size_t>(bug));
        const float y = winner->y;
        winner->SetY(10.0f);
        RaceTracker& races = Races();
        races.Requested(kind == RaceKind::Endurance);
        races.EnduranceHeld(kind == RaceKind::Endurance);
        races.LinedUp(kind == RaceKind::Stone, 1000);
        ASSERT_TRUE(races.Finish(bugWorld, *mainScene, Stable(), 1000 + frames));
        winner->SetY(y);
        GameEvent event;
        event.kind = GameEventKind::RaceFinished;
        event.race = kind;
        event.bug = races.Last()->winner;
        event.assisted = assisted;
        // Heard at once; no frame runs between the races, since a frame without E held would
        // end the series.
        TheHub().Announce(event);
    }
};

TEST_F(GoalsHearEvents, AssistedWinEarnsNothingTheSameWinUnaidedEarnsAll) {
    Field(3);
    RaceWon(RaceKind::Plain, 130, true);
    EXPECT_TRUE(DumpHas(R"("medals":{"plain":"none")"));
    EXPECT_TRUE(DumpHas(R"("goals":[])"));

    RaceWon(RaceKind::Plain, 130, false);
    EXPECT_TRUE(DumpHas(R"("medals":{"plain":"gold")"));
    EXPECT_TRUE(DumpHas(R"("gold-plain")"));
    EXPECT_TRUE(DumpHas(R"("win-plain")"));
    EXPECT_TRUE(DumpHas(R"("medal")"));
}

TEST_F(GoalsHearEvents, MedalsFollowTheMarginsAndOnlyEverRise) {
    Field(3);
    RaceWon(RaceKind::Stone, 316 * 118 / 100, false);  // within 20 %: bronze
    EXPECT_TRUE(DumpHas(R"("stone":"bronze")"));
    RaceWon(RaceKind::Stone, 320, false);  // within 2 %: gold
    EXPECT_TRUE(DumpHas(R"("stone":"gold")"));
    RaceWon(RaceKind::Stone, 900, false);  // no medal, and the gold stays
    EXPECT_TRUE(DumpHas(R"("stone":"gold")"));
}

TEST_F(GoalsHearEvents, SeriesOfThreeNeedsOneBugToWinAllThree) {
    Field(3);
    // Won by turns: no goal.
    RaceWon(RaceKind::Endurance, 200, false, 0);
    RaceWon(RaceKind::Endurance, 200, false, 1);
    RaceWon(RaceKind::Endurance, 200, false, 1);
    EXPECT_FALSE(DumpHas(R"("series-of-three")"));
    // E let go: a new series, all three races to one bug.
    Races().EnduranceHeld(false);
    RaceWon(RaceKind::Endurance, 200, false, 2);
    RaceWon(RaceKind::Endurance, 200, false, 2);
    EXPECT_FALSE(DumpHas(R"("series-of-three")"));
    RaceWon(RaceKind::Endurance, 200, false, 2);
    EXPECT_TRUE(DumpHas(R"("series-of-three")"));
}

// Race results and records, played headless with known genomes: the winner and time worked
// out by hand, a tie at the line, a stopped race, an endurance series, records broken and
// kept, the banner's life, and every bug's permanent id and name.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/state_dump.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/race_tracker.h"
#include "tests/app/game_fixture.h"
#include "world/zbug_data.h"

namespace {

std::uint32_t IdOf(const DROM_OBJECT* body) {
    return Stable().IdOf(body);
}

const std::string& NameOf(const DROM_OBJECT* body) {
    return Stable().FindBody(body)->name;
}

bool DumpHas(const std::string& piece) {
    return StateDumpJson().find(piece) != std::string::npos;
}

}  // namespace

class RaceResults : public GameTest {
  protected:
    // A racer that never runs out of stamina (regeneration 0.16 a frame against a cost of at most
    // 0.05 a frame at these powers) and lives far longer than any race here.
    static void MakeRacer(DROM_OBJECT* body, int power) {
        SetGene(body, "power", power);
        SetGene(body, "mass", 0);
        SetGene(body, "stamina", 31);
        SetGene(body, "regeneration", 15);
        SetGene(body, "speed", 15);
        SetGene(body, "life", 31);
    }
    // Presses R and plays until the race has ended; the frames it took.
    int RunRace() {
        const std::uint64_t endings = Races().Endings();
        Press('R');
        int frames = 1;
        while (Races().Endings() == endings && frames < 5000) {
            Step();
            ++frames;
        }
        EXPECT_EQ(Races().Endings(), endings + 1);
        return frames;
    }
    // Plays out the cooldown of the last command, so the next key is taken.
    void Rest() { Step(20); }
};

// Power 4 and mass 0 give 5 / 5 x 0.1 = 0.1 px/frame of acceleration; with a thirtieth of
// the speed lost to friction each frame the speed climbs towards 3 px/frame. Summed frame by
// frame in the world's float steps, the 832 px from the start line (896) to the finish line
// (64) take 308 updates after the line-up: the bug ends at y 61.9986, i.e. 6.16 s. Power 1
// (0.04 px/frame) is far behind by then.
TEST_F(RaceResults, WinnerTimeAndPlacesMatchTheHandWorkedRace) {
    Field(3);
    const std::vector<DROM_OBJECT*> bodies = Bodies();  // newest first
    MakeRacer(bodies[0], 1);
    MakeRacer(bodies[1], 4);
    MakeRacer(bodies[2], 2);
    RunRace();

    const RaceResult& race = *Races().Last();
    EXPECT_FALSE(race.stopped);
    EXPECT_EQ(race.kind, RaceKind::Plain);
    EXPECT_EQ(race.winner, IdOf(bodies[1]));
    EXPECT_DOUBLE_EQ(race.time, 6.16);
    EXPECT_EQ(race.endFrame - race.startFrame, 308);
    EXPECT_EQ(race.order,
              (std::vector<std::uint32_t>{IdOf(bodies[1]), IdOf(bodies[2]), IdOf(bodies[0])}));
    EXPECT_FLOAT_EQ(bodies[1]->y, 61.99859619f);

    const std::string winnerLine = "\"Winner: " + NameOf(bodies[1]) + " (gen 1) in 6.16 s\"";
    EXPECT_TRUE(DumpHas("\"banner\":[" + winnerLine + ",\"2. " + NameOf(bodies[2]) + "\",\"3. " +
                        NameOf(bodies[0]) + "\",\"New record!\"]"))
        << StateDumpJson();
    EXPECT_TRUE(DumpHas("\"records\":{\"plain\":{\"time\":6.1600000000000001,\"id\":" +
                        std::to_string(IdOf(bodies[1])) + ",\"name\":\"" + NameOf(bodies[1]) +
                        "\",\"generation\":1},\"endurance\":null,\"stone\":null}"))
        << StateDumpJson();

    struct Expected {
        DROM_OBJECT* body;
        int wins;
        int place;
        double best;
    };
    for (const Expected& e : {Expected{bodies[1], 1, 1, 6.16}, Expected{bodies[2], 0, 2, -1.0},
                              Expected{bodies[0], 0, 3, -1.0}}) {
        const BugResults& results = Stable().FindBody(e.body)->results;
        EXPECT_EQ(results.races, 1);
        EXPECT_EQ(results.wins, e.wins);
        EXPECT_EQ(results.podiums, 1);
        EXPECT_EQ(results.lastPlace, e.place);
        EXPECT_DOUBLE_EQ(results.bestTime, e.best);
    }
    // The design's own state: the race is over and every bug stands still.
    EXPECT_EQ(bugWorld.raceState, 0);
}

// Two bugs with the same genome cross in the same update at the same height: the first one
// the update moved (the newer bug, which the world's query meets first) wins.
TEST_F(RaceResults, ATieAtTheLineGoesToTheFirstBugOfTheUpdate) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    MakeRacer(bodies[0], 4);
    MakeRacer(bodies[1], 4);
    RunRace();
    ASSERT_EQ(bodies[0]->y, bodies[1]->y);
    const RaceResult& race = *Races().Last();
    EXPECT_EQ(race.winner, IdOf(bodies[0]));
    EXPECT_EQ(race.order, (std::vector<std::uint32_t>{IdOf(bodies[0]), IdOf(bodies[1])}));
    EXPECT_EQ(Stable().FindBody(bodies[1])->results.lastPlace, 2);
}

TEST_F(RaceResults, ARaceStoppedWithRHasNoWinnerAndCountsForNoBug) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    MakeRacer(bodies[0], 4);
    MakeRacer(bodies[1], 4);
    Press('R');
    Step(60);
    Press('R');
    ASSERT_EQ(bugWorld.raceState, 0);

    const RaceResult& race = *Races().Last();
    EXPECT_TRUE(race.stopped);
    EXPECT_EQ(race.winner, 0u);
    EXPECT_TRUE(race.order.empty());
    EXPECT_TRUE(DumpHas("\"stopped\":true,\"winner\":null,\"order\":[]")) << StateDumpJson();
    EXPECT_TRUE(DumpHas("\"banner\":null"));
    EXPECT_TRUE(DumpHas("\"records\":{\"plain\":null,"));
    for (DROM_OBJECT* body : bodies) {
        EXPECT_EQ(Stable().FindBody(body)->results.races, 0);
        EXPECT_TRUE(
            DumpHas("\"races\":0,\"wins\":0,\"podiums\":0,\"bestTime\":null,"
                    "\"lastPlace\":null"));
    }
}

// A new population in the middle of a race ends it as a stopped race too.
TEST_F(RaceResults, ANewPopulationDuringARaceStopsIt) {
    Field(2);
    Press('R');
    Step(30);
    Press('N');
    ASSERT_TRUE(Races().Last().has_value());
    EXPECT_TRUE(Races().Last()->stopped);
}

// E held: each race starts the moment the last one ends; the banner counts the series and
// stays through the series' own line-ups.
TEST_F(RaceResults, AnEnduranceSeriesOfThreeRacesIsCountedAndRecorded) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    MakeRacer(bodies[0], 4);
    MakeRacer(bodies[1], 2);
    Hold('E');
    std::vector<int> series;
    std::uint64_t endings = Races().Endings();
    for (int frame = 0; frame < 3000 && series.size() < 3; ++frame) {
        Step();
        if (Races().Endings() != endings) {
            endings = Races().Endings();
            const RaceResult& race = *Races().Last();
            EXPECT_FALSE(race.stopped);
            EXPECT_EQ(race.kind, RaceKind::Endurance);
            EXPECT_EQ(race.winner, IdOf(bodies[0]));
            series.push_back(race.seriesRace);
            EXPECT_TRUE(DumpHas("\"Race " + std::to_string(series.size()) + " of the series\""))
                << StateDumpJson();
            // The next race of the series lines up, and the banner stays.
            Step();
            EXPECT_EQ(bugWorld.raceState, 2);
            EXPECT_FALSE(DumpHas("\"banner\":null"));
        }
    }
    Release('E');
    EXPECT_EQ(series, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Stable().FindBody(bodies[0])->results.wins, 3);
    EXPECT_EQ(Stable().FindBody(bodies[1])->results.races, 3);
    EXPECT_TRUE(Races().Records().Best(RaceKind::Endurance).set);
    EXPECT_FALSE(Races().Records().Best(RaceKind::Plain).set);

    // Letting E go ends the series: the next endurance race is the first of a new one.
    Rest();
    Press('R');  // stops the race that E started before it was let go
    ASSERT_TRUE(Races().Last()->stopped);
    Rest();
    Hold('E');
    const std::uint64_t before = Races().Endings();
    for (int frame = 0; frame < 2000 && Races().Endings() == before; ++frame) {
        Step();
    }
    Release('E');
    EXPECT_FALSE(Races().Last()->stopped);
    EXPECT_EQ(Races().Last()->seriesRace, 1);
}

// Records per kind: a faster win sets a new one, a slower one leaves it as it is.
TEST_F(RaceResults, ARecordIsBrokenOnlyByAFasterWin) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    const struct {
        int power;
        double time;
        bool newRecord;
        double best;
    } races[] = {
        {2, 9.86, true, 9.86},   // the first win of its kind is a record
        {4, 6.16, true, 6.16},   // faster
        {3, 7.54, false, 6.16},  // slower: the record stays
        {4, 6.16, false, 6.16},  // as fast: the older record stays
    };
    for (const auto& r : races) {
        MakeRacer(bodies[0], r.power);
        MakeRacer(bodies[1], 0);
        RunRace();
        Rest();
        const RaceResult& race = *Races().Last();
        ASSERT_EQ(race.winner, IdOf(bodies[0]));
        EXPECT_DOUBLE_EQ(race.time, r.time) << r.power;
        EXPECT_EQ(race.newRecord, r.newRecord) << r.power;
        EXPECT_DOUBLE_EQ(Races().Records().Best(RaceKind::Plain).time, r.best) << r.power;
    }
    EXPECT_DOUBLE_EQ(Stable().FindBody(bodies[0])->results.bestTime, 6.16);
    EXPECT_EQ(Stable().FindBody(bodies[0])->results.wins, 4);
}

TEST_F(RaceResults, TheBannerStaysFourSecondsThenFadesAndANewLineUpEndsIt) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    MakeRacer(bodies[0], 4);
    MakeRacer(bodies[1], 4);
    RunRace();
    EXPECT_FALSE(DumpHas("\"banner\":null"));
    Step(224);  // 4 s shown, then half a second of fading
    EXPECT_FALSE(DumpHas("\"banner\":null"));
    Step();
    EXPECT_TRUE(DumpHas("\"banner\":null"));

    RunRace();
    Rest();
    Press('R');  // the next line-up
    Step();
    EXPECT_EQ(bugWorld.raceState, 2);
    EXPECT_TRUE(DumpHas("\"banner\":null"));
}

// Ids count from 1 in the order bugs hatch or are bred, are never reused, and come with
// distinct names; a child knows its parents' ids.
TEST_F(RaceResults, IdsAndNamesAreGivenAtBirthAndNeverReused) {
    Field(5);
    std::vector<DROM_OBJECT*> bodies = Bodies();
    std::set<std::string> names;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Newest first: the oldest bug has id 1.
        EXPECT_EQ(IdOf(bodies[i]), 5u - i);
        names.insert(NameOf(bodies[i]));
    }
    EXPECT_EQ(names.size(), 5u);

    DROM_OBJECT* child = Breed(bodies[3], bodies[4]);
    ASSERT_NE(child, nullptr);
    Step();
    const BugIdentity* born = Stable().FindBody(child);
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(born->id, 6u);
    EXPECT_EQ(born->parentA, IdOf(bodies[4]));
    EXPECT_EQ(born->parentB, IdOf(bodies[3]));
    EXPECT_EQ(born->generation, 2);
    EXPECT_EQ(Stable().Living().size(), 6u);

    // The labels over bugs stay the game's own.
    EXPECT_EQ(RecordOf(child).label.find(born->name), std::string::npos);

    Rest();
    Press('N');
    Step();
    bodies = Bodies();
    ASSERT_EQ(bodies.size(), 5u);
    EXPECT_EQ(IdOf(bodies.back()), 7u);
    EXPECT_EQ(IdOf(bodies.front()), 11u);
    EXPECT_FALSE(Stable().Find(1)->alive);
    EXPECT_EQ(Stable().Living().size(), 5u);
}

// The record holder dies childless and the stable forgets it; the record still names it, with
// the generation it had, and its id is not given again.
TEST_F(RaceResults, ARecordOutlivesItsForgottenWinner) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    MakeRacer(bodies[0], 1);
    MakeRacer(bodies[1], 4);
    RunRace();
    const std::uint32_t winner = IdOf(bodies[1]);
    const std::string name = NameOf(bodies[1]);
    const std::string record =
        "\"id\":" + std::to_string(winner) + ",\"name\":\"" + name + "\",\"generation\":1}";
    ASSERT_TRUE(DumpHas(record));
    RecordOf(bodies[1]).life = 1;
    Step(2);
    EXPECT_EQ(Stable().Find(winner), nullptr);
    EXPECT_TRUE(DumpHas(record)) << StateDumpJson();
    Rest();
    Press('N');
    Step();
    for (DROM_OBJECT* body : Bodies()) {
        EXPECT_GT(IdOf(body), winner);
    }
}

// The banner hangs below the counter for a second, then slides down clear of the finish line
// and rests above the start line's notices, wherever it is while it shows.
TEST_F(RaceResults, TheBannerLeavesTheFinishLineAfterASecond) {
    Field(2);
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    MakeRacer(bodies[0], 4);
    MakeRacer(bodies[1], 4);
    RunRace();
    const auto winnerTop = [this] {
        for (const ScreenText& text : StepReadingText()) {
            if (text.text.rfind("Winner: ", 0) == 0) {
                return text.top;
            }
        }
        return -1.0f;
    };
    const float atFirst = winnerTop();
    EXPECT_LT(atFirst, static_cast<float>(bugWorld.finishLineY));
    Step(45);
    EXPECT_EQ(winnerTop(), atFirst);  // still there just under a second on
    Step(40);
    const float resting = winnerTop();
    EXPECT_GT(resting, static_cast<float>(bugWorld.startLineY) - 200.0f);
    EXPECT_LT(resting, static_cast<float>(bugWorld.startLineY) - 72.0f);
    Step(60);
    EXPECT_EQ(winnerTop(), resting);
}

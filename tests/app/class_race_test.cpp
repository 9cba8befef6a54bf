// A race class raced in the game: the race is the design's own, frame for frame as the same
// field raced by the key pressed by hand; the rivals are marked as rivals while they run, stay
// out of a save taken during the race, breed with none of the player's bugs, and leave the
// field (told as deleted) when the race ends; the dump tells the class being raced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/state_dump.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/population_restore.h"
#include "stable/race_class.h"
#include "tests/app/game_fixture.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// What one frame of a race shows: the race state and every bug's height.
struct RaceFrame {
    int raceState;
    std::vector<float> heights;
    bool operator==(const RaceFrame&) const = default;
};

bool DumpHas(const std::string& piece) {
    return StateDumpJson().find(piece) != std::string::npos;
}

// Counts the hub's deletion events.
struct DeletionCounter : GameEventListener {
    int deleted = 0;
    void OnGameEvent(const GameEvent& event) override {
        deleted += event.kind == GameEventKind::Deleted ? 1 : 0;
    }
};

class ClassRaceGame : public GameTest {
  protected:
    // The player's three bugs of the seeded field, the goals panel open.
    void FieldWithGoalsOpen() {
        Field(3);
        Press('O');
        ASSERT_TRUE(DumpHas(R"("overlay":"goals")"));
    }
    RaceFrame Now() {
        RaceFrame frame{bugWorld.raceState, {}};
        for (const DROM_OBJECT* body : Bodies()) {
            frame.heights.push_back(body->y);
        }
        return frame;
    }
    std::vector<RaceFrame> Record(int frames) {
        std::vector<RaceFrame> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            seen.push_back(Now());
        }
        return seen;
    }
};

constexpr int kRaceFrames = 260;

}  // namespace

// The class race's frames against the same field (the player's bugs and the class's rivals
// hatched where the class hatches them) raced by R pressed for the frames the class holds it.
TEST_F(ClassRaceGame, TheClassRaceIsTheRaceTheKeyStarts) {
    const RaceClass& plain1 = *RaceClasses::Find(RaceKind::Plain, 1);
    FieldWithGoalsOpen();
    Hold('1');
    Step();
    Release('1');
    ASSERT_TRUE(DumpHas(R"("challenge":{"kind":"plain","rank":1,"stable":"Clover Patch")"));
    const std::vector<DROM_OBJECT*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 6u);
    const std::vector<DROM_OBJECT*> rivals(bodies.begin(), bodies.begin() + 3);
    std::vector<float> hatchedAt;
    for (const DROM_OBJECT* body : rivals) {
        hatchedAt.push_back(body->x);
        EXPECT_TRUE(Stable().FindBody(body)->rival);
    }
    // The panel made room for the race.
    EXPECT_TRUE(DumpHas(R"("overlay":null)"));
    const std::vector<RaceFrame> byClass = Record(kRaceFrames);
    // The race ran and ended, and the rivals left with it.
    ASSERT_NE(std::find_if(byClass.begin(), byClass.end(),
                           [](const RaceFrame& f) { return f.raceState == 2; }),
              byClass.end());
    EXPECT_EQ(bugWorld.raceState, 0);
    EXPECT_EQ(Bodies().size(), 3u);
    EXPECT_TRUE(DumpHas(R"("challenge":null)"));
    Finish();

    FieldWithGoalsOpen();
    const auto genomes = RaceClasses::RivalGenomes(plain1);
    // Hatched oldest first, so the newest (the last) is first in the query order.
    for (std::size_t i = 0; i < genomes.size(); ++i) {
        HatchBug(bugWorld, genomes[i], hatchedAt[genomes.size() - 1 - i], 140.0f);
    }
    Step();
    std::vector<RaceFrame> byKey;
    Hold('R');
    Step();
    byKey.push_back(Now());
    Step();
    byKey.push_back(Now());
    Release('R');
    const std::vector<RaceFrame> rest = Record(kRaceFrames - 2);
    byKey.insert(byKey.end(), rest.begin(), rest.end());
    // Frame for frame up to the finish, which both see in the same frame; at its end the class
    // takes its rivals off the field, where the key's race leaves them.
    const auto end = std::find_if(byClass.begin() + 2, byClass.end(),
                                  [](const RaceFrame& f) { return f.raceState == 0; });
    ASSERT_NE(end, byClass.end());
    const auto frames = static_cast<std::size_t>(end - byClass.begin());
    EXPECT_EQ(std::vector<RaceFrame>(byClass.begin(), byClass.begin() + frames),
              std::vector<RaceFrame>(byKey.begin(), byKey.begin() + frames));
    EXPECT_EQ(byKey[frames].raceState, 0);
    EXPECT_EQ(byClass[frames].heights.size(), 3u);
}

TEST_F(ClassRaceGame, RivalsStayOutOfSavesAndBreedingAndLeaveAsDeleted) {
    FieldWithGoalsOpen();
    DeletionCounter deletions;
    TheHub().AddListener(&deletions);
    Hold('1');
    Step();
    Release('1');
    Step(3);
    ASSERT_EQ(Bodies().size(), 6u);
    // A save now holds the player's three bugs only.
    Hold(HGE_KEY_F5);
    Step();
    Release(HGE_KEY_F5);
    const std::string dump = StateDumpJson();
    const std::size_t save = dump.find(R"("lastSave":{)");
    ASSERT_NE(save, std::string::npos);
    EXPECT_EQ(dump.find(R"("bugs":3,"ok":true)", save), dump.find(R"("bugs":)", save)) << dump;
    // A rival dropped on a player's bug breeds nothing.
    DROM_OBJECT* rival = Bodies().front();
    DROM_OBJECT* own = Bodies().back();
    EXPECT_EQ(Breed(rival, own), nullptr);
    EXPECT_EQ(Bodies().size(), 6u);
    EXPECT_TRUE(DumpHas(R"("notice":"Not bred: rivals breed only in their own stable")"));
    Step(kRaceFrames);
    EXPECT_EQ(Bodies().size(), 3u);
    EXPECT_EQ(deletions.deleted, 3);
    TheHub().RemoveListener(&deletions);
}

// Choices the game refuses: a class not yet open, and any class while a race runs.
TEST_F(ClassRaceGame, ClosedClassesAndRunningRacesStartNothing) {
    FieldWithGoalsOpen();
    Hold('2');
    Step();
    Release('2');
    EXPECT_TRUE(DumpHas(R"("notice":"Win Clover Patch first")"));
    EXPECT_EQ(Bodies().size(), 3u);
    Press(HGE_KEY_ESCAPE);
    Press('R');
    Step(2);
    ASSERT_EQ(bugWorld.raceState, 2);
    Press('O');
    Hold('1');
    Step();
    Release('1');
    EXPECT_TRUE(DumpHas(R"("notice":"A race is running: stop it first")"));
    EXPECT_EQ(Bodies().size(), 3u);
    EXPECT_TRUE(DumpHas(R"("challenge":null)"));
}

// A class chosen just after another command waits for the shared command pace, as a held key
// would: its key stays down until the race lines up, then goes up before it could stop it.
TEST_F(ClassRaceGame, AClassChosenDuringTheCommandPaceStartsOnceItAllows) {
    FieldWithGoalsOpen();
    Hold('L');
    Hold('1');
    Step();
    Release('L');
    Release('1');
    ASSERT_EQ(bugWorld.showLabels, 1);
    int linedUpAfter = 0;
    while (bugWorld.raceState != ZBUG::kRaceRunning && linedUpAfter < 40) {
        Step();
        ++linedUpAfter;
    }
    // The pace (17.5 frames) first, then the command and the line-up.
    EXPECT_GE(linedUpAfter, 17);
    EXPECT_LT(linedUpAfter, 25);
    Step(60);
    EXPECT_EQ(bugWorld.raceState, ZBUG::kRaceRunning);
    EXPECT_FALSE(engine->Input_GetRawKeyState('R'));
}

// A rolling-stone race takes at most 30 bugs, so its classes take at most 27 of the player's;
// a plain class takes any number.
TEST_F(ClassRaceGame, ARollingStoneClassLeavesRoomForItsRivals) {
    Field(28);
    Press('O');
    Press(HGE_KEY_RIGHT);
    Press(HGE_KEY_RIGHT);
    Press('1');
    EXPECT_TRUE(DumpHas(R"("notice":"A rolling-stone class takes at most 27 of your bugs")"));
    EXPECT_EQ(Bodies().size(), 28u);
    EXPECT_TRUE(DumpHas(R"("challenge":null)"));
    Press(HGE_KEY_RIGHT);
    Press('1');
    EXPECT_TRUE(DumpHas(R"("challenge":{"kind":"plain")"));
    EXPECT_EQ(Bodies().size(), 31u);
}

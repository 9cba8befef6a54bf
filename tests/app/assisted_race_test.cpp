// A hand in a running race: a bug deleted, bred or hatched after the line-up makes the race
// assisted, shown as it ended but kept out of every record, win, podium and best time; a bug
// dying of age, or a hand before the line-up, does not.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/race_tracker.h"
#include "tests/app/game_fixture.h"
#include "world/zbug_data.h"

namespace {

// Plays one short race per table row on a field of three bugs and checks what the race leaves
// behind. Each row names what is done to the field and whether the race must then count as
// assisted. The test sets the bugs' genes, lines them up with R, acts once the race is running,
// and steps frames until the count of endings changes. It then compares the last race result, the
// plain record and the bugs' own results with that one expected flag.
enum class Hand { None, Delete, Breed, Hatch, DiesOfAge, BreedBeforeLineUp };

struct HandCase {
    const char* what;
    Hand hand;
    bool assisted;
};

void PrintTo(const HandCase& c, std::ostream* out) {
    *out << c.what;
}

}  // namespace

class AssistedRace : public GameTest, public ::testing::WithParamInterface<HandCase> {
  protected:
    // A racer that never runs out of stamina and lives far longer than the race.
    static void MakeRacer(DROM_OBJECT* body, int power) {
        // Power is the only gene that differs between racers; the other five are the same for all
        // three.
        SetGene(body, "power", power);
        SetGene(body, "mass", 0);
        SetGene(body, "stamina", 31);
        SetGene(body, "regeneration", 15);
        SetGene(body, "speed", 15);
        SetGene(body, "life", 31);
    }
};

TEST_P(AssistedRace, AHandAfterTheLineUpKeepsTheRaceOutOfTheRecords) {
    const HandCase& c = GetParam();
    Field(3);
    std::vector<DROM_OBJECT*> bodies = Bodies();
    // Powers 1, 4 and 2 make the first body the weakest, so the bug deleted or aged below is not
    // the favourite.
    MakeRacer(bodies[0], 1);
    MakeRacer(bodies[1], 4);
    MakeRacer(bodies[2], 2);
    if (c.hand == Hand::BreedBeforeLineUp) {
        ASSERT_NE(Breed(bodies[0], bodies[2]), nullptr);
        Step(20);
    }
    // Read before R is pressed, so that the loop below can tell this race's ending by a changed
    // count.
    const std::uint64_t endings = Races().Endings();
    Press('R');
    Step(5);
    ASSERT_TRUE(Races().Running());
    switch (c.hand) {
        case Hand::Delete:
            // The slowest, at the back.
            MouseTo(bodies[0]->x, bodies[0]->y);
            Step();
            Press(HGE_KEY_RBUTTON);
            break;
        case Hand::Breed:
            ASSERT_NE(Breed(bodies[0], bodies[2]), nullptr);
            break;
        case Hand::Hatch: {
            hgeInputEvent clipboard;
            // Ctrl+V reads the clipboard, so the code has to be there before the keys go down, and
            // the pointer on the spot for the new bug.
            clipboard.type = hgeInputEvent::Type::Clipboard;
            clipboard.text = "BQ3AXK9D";
            engine->Input_ApplyEvent(clipboard);
            MouseTo(480.0f, 500.0f);
            Hold(HGE_KEY_LCTRL);
            Press('V');
            Release(HGE_KEY_LCTRL);
            break;
        }
        case Hand::DiesOfAge:
            // The world update takes one life a frame: 2 becomes 1, then 0, so the bug dies on the
            // second step, in mid-race.
            RecordOf(bodies[0]).life = 2.0f;
            break;
        default:
            break;
    }
    MouseTo(10.0f, 10.0f);
    // The limit of 5000 frames keeps a race that never ends from hanging the test.
    for (int frames = 0; Races().Endings() == endings && frames < 5000; ++frames) {
        Step();
    }
    ASSERT_TRUE(Races().Last().has_value());
    const RaceResult& race = *Races().Last();
    ASSERT_FALSE(race.stopped) << c.what;
    EXPECT_EQ(race.assisted, c.assisted) << c.what;
    // Looked up by the id in the result, since a child bred before the line-up may race and win
    // too.
    const BugIdentity* winner = Stable().Find(race.winner);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(Races().Records().Best(RaceKind::Plain).set, !c.assisted) << c.what;
    EXPECT_EQ(winner->results.wins, c.assisted ? 0 : 1) << c.what;
    EXPECT_EQ(winner->results.races, c.assisted ? 0 : 1) << c.what;
    // A negative best time means that none has been set.
    EXPECT_EQ(winner->results.bestTime < 0.0, c.assisted) << c.what;
    for (const std::uint32_t id : race.order) {
        // An id that the registry no longer finds is passed over.
        if (const BugIdentity* bug = Stable().Find(id); bug != nullptr && c.assisted) {
            EXPECT_EQ(bug->results.podiums, 0) << c.what << ": bug " << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, AssistedRace,
                         ::testing::Values(HandCase{"no hand", Hand::None, false},
                                           HandCase{"a bug deleted", Hand::Delete, true},
                                           HandCase{"a child bred", Hand::Breed, true},
                                           HandCase{"a bug hatched from a code", Hand::Hatch, true},
                                           HandCase{"a bug dying of age", Hand::DiesOfAge, false},
                                           HandCase{"a child bred before the line-up",
                                                    Hand::BreedBeforeLineUp, false}),
                         [](const ::testing::TestParamInfo<HandCase>& param) {
                             std::string name;
                             for (const char* p = param.param.what; *p != '\0'; ++p) {
                                 // Test names may hold only letters, digits and underscores: "a
                                 // bug deleted" becomes "a_bug_deleted". The cast matters because
                                 // isalnum is undefined for negative values.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

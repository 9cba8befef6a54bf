// A bug's age in the inspector after its population was loaded into a new run: it reads what it
// was when the population was saved, and goes on from there, however long ago the saving run
// began; the bugs bred since count their births on the same time line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "stable/bug_registry.h"
#include "stable/population_file.h"
#include "tests/app/game_fixture.h"

namespace {

// Two long-lived bugs side by side: Tavo (id 4) at (300, 500), Mirek (id 7) at (600, 500).
const char* const kTwoBugs = R"({"format":"zemabugs-population","version":1,"nextId":9,
"records":{"plain":null,"endurance":null,"stone":null},
"bugs":[
{"id":4,"name":"Tavo","code":"BQ3AXK9D","genes":{"power":31,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":300,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":1,"records":{"races":0,"wins":0,"podiums":0,"bestTime":null,"lastPlace":null},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}},
{"id":7,"name":"Mirek","code":"BQ3AXJ96","genes":{"power":0,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":600,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":2,"records":{"races":0,"wins":0,"podiums":0,"bestTime":null,"lastPlace":null},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}}
],
"lineage":[]
}
)";

// Saved at game frame 90,000 (half an hour in): Tavo born at 30,000 (20 minutes old), Mirek at
// 89,000 (20 seconds old).
std::string SavedHalfAnHourIn() {
    PopulationSnapshot snapshot;
    std::string reason;
    EXPECT_TRUE(PopulationFile::Read(kTwoBugs, snapshot, reason)) << reason;
    snapshot.bugs[0].lineage.birthFrame = 30000;
    snapshot.bugs[1].lineage.birthFrame = 89000;
    SavedHistory history;
    history.frame = 90000;
    snapshot.history = history;
    return PopulationFile::Write(snapshot);
}

class PopulationAgeTest : public GameTest {
  protected:
    // Loads the file as the intro ends (hurried by a click), points at the bug at (x, 500)
    // and opens the inspector; returns the texts of the frame after `frames` more.
    std::vector<ScreenText> InspectAfterLoad(float x, int frames) {
        options.loadPath = (scratch / "saved.json").string();
        std::ofstream(options.loadPath) << SavedHalfAnHourIn();
        const std::string point = std::to_string(static_cast<int>(x));
        Start(1, "1 mouse 10 10\n2 button left down\n3 button left up\n30 mouse " + point +
                     " 500\n31 key I down\n32 key I up\n");
        Step(32 + frames);
        return StepReadingText();
    }
};

}  // namespace

struct AgeCase {
    const char* what;
    float x;
    int frames;
    const char* shown;
};

class LoadedAge : public PopulationAgeTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(LoadedAge, IsWhatItWasWhenSavedAndGoesOn) {
    const std::vector<ScreenText> texts = InspectAfterLoad(GetParam().x, GetParam().frames);
    EXPECT_NE(FindText(texts, GetParam().shown), nullptr) << [&texts] {
        std::string all;
        for (const ScreenText& text : texts) {
            all += text.text + "\n";
        }
        return all;
    }();
}

INSTANTIATE_TEST_SUITE_P(
    Bugs, LoadedAge,
    ::testing::Values(AgeCase{"twenty_minutes_at_the_save", 300.0f, 0, "Generation 1, age 20:00"},
                      AgeCase{"a_minute_on", 300.0f, 3000, "Generation 1, age 21:00"},
                      AgeCase{"twenty_seconds_at_the_save", 600.0f, 0, "Generation 2, age 0:20"},
                      AgeCase{"ten_seconds_on", 600.0f, 500, "Generation 2, age 0:30"}),
    [](const ::testing::TestParamInfo<AgeCase>& param) { return std::string(param.param.what); });

// The births the run adds count on the loaded time line: a child bred now is younger than its
// parents, and a save keeps every birth where it was.
TEST_F(PopulationAgeTest, ChildrenBredAfterTheLoadAreBornOnItsTimeLine) {
    options.savePath = (scratch / "again.json").string();
    InspectAfterLoad(300.0f, 0);
    Press(HGE_KEY_ESCAPE);
    std::vector<DROM_OBJECT*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    DROM_OBJECT* child = Breed(bodies[0], bodies[1]);
    ASSERT_NE(child, nullptr);
    Step(50);
    const BugIdentity* born = TheHub().Registry().FindBody(child);
    ASSERT_NE(born, nullptr);
    const long long now = TheHub().PopulationFrame();
    EXPECT_GT(now, 90000);
    EXPECT_GT(born->bornFrame, 90000);
    EXPECT_GE(now - born->bornFrame, 50);
    EXPECT_LE(now - born->bornFrame, 55);
    ASSERT_EQ(Finish(), 0);

    std::ifstream in(options.savePath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PopulationSnapshot saved;
    std::string reason;
    ASSERT_TRUE(PopulationFile::Read(text, saved, reason)) << reason;
    ASSERT_TRUE(saved.history.has_value());
    EXPECT_GT(saved.history->frame, 90000);
    for (const SavedBug& bug : saved.bugs) {
        const long long want = bug.id == 4 ? 30000 : bug.id == 7 ? 89000 : born->bornFrame;
        EXPECT_EQ(bug.lineage.birthFrame, want) << bug.name;
    }
}

// Creating, listing and removing bugs: records, bodies, stones and the mouse probe.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <cmath>
#include <string>

#include "tests/world/world_fixture.h"

namespace {

using PopulationTest = WorldFixture;

bool IsWhole(float value) {
    return std::floor(value) == value;
}

TEST_F(PopulationTest, SpawnOfFiveBuildsRecordsBodiesAndHiddenStones) {
    world_.spawnPopulation();

    EXPECT_EQ(world_.RecordCount(), 6);  // five bugs and the probe's record
    EXPECT_EQ(scene_.Query("zbugbug"), 5);
    EXPECT_EQ(CountNamed("zbugstone"), 6);
    for (int i = 0; i < scene_.ObjectCount(); ++i) {
        const DROM_OBJECT* object = scene_.ObjectAt(i);
        if (object->name == "zbugstone") {
            EXPECT_FALSE(object->visible);
            EXPECT_FALSE(object->active);
        }
    }

    int bugs = 0;
    for (int i = 0; i < world_.RecordCount(); ++i) {
        ZBUGDATA* record = world_.RecordAt(i);
        if (record->name != "zbugbug") {
            continue;
        }
        ++bugs;
        const DROM_OBJECT* body = Body(record);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->userData, record);
        EXPECT_TRUE(body->active);
        EXPECT_TRUE(body->tinted);
        EXPECT_FLOAT_EQ(body->depth, 0.0f);
        for (float coordinate : {body->x, body->y}) {
            EXPECT_TRUE(IsWhole(coordinate)) << coordinate;
            EXPECT_GE(coordinate, 100.0f);
            EXPECT_LE(coordinate, 859.0f);
        }
        // The stone is made first, where the bug was placed.
        const DROM_OBJECT* stone = Stone(record);
        ASSERT_NE(stone, nullptr);
        EXPECT_LT(stone->number, body->number);
        EXPECT_FLOAT_EQ(stone->x, body->x);
        EXPECT_FLOAT_EQ(stone->y, body->y);

        EXPECT_EQ(record->label, "ZBug");
        EXPECT_EQ(record->generation, 1);
        EXPECT_TRUE(IsWhole(record->walkPhase));
        EXPECT_GE(record->walkPhase, 0.0f);
        EXPECT_LE(record->walkPhase, 7.0f);
        EXPECT_EQ(record->stamina, ZBUG::Trait(record, "stamina"));
        EXPECT_EQ(record->life, ZBUG::Trait(record, "life"));
        EXPECT_EQ(record->genome.totalBits(), 33);
        EXPECT_FALSE(record->parentA);
        EXPECT_FALSE(record->parentB);
    }
    EXPECT_EQ(bugs, 5);
}

TEST_F(PopulationTest, SpawnDrawsXBeforeYFromThePlacementSource) {
    IntegerRandomSource replay{999};
    placement_.Seed(999);
    world_.spawnPopulation(3);

    // Per bug: x, then y, then the walking phase drawn with the new record.
    ASSERT_EQ(scene_.Query("zbugbug"), 3);
    for (int n = 0; n < 3; ++n) {
        const float x = 100.0f + static_cast<float>(replay.Below(760));
        const float y = 100.0f + static_cast<float>(replay.Below(760));
        const float phase = static_cast<float>(replay.Below(8));
        // Newest body first in the query.
        const DROM_OBJECT* body = scene_.QueryResult(2 - n);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->x, x);
        EXPECT_EQ(body->y, y);
        EXPECT_EQ(static_cast<const ZBUGDATA*>(body->userData)->walkPhase, phase);
    }
}

TEST_F(PopulationTest, SpawnCountIsConfigurable) {
    for (int count : {0, 1, 12}) {
        world_.RemoveAll();
        scene_.RemoveAllObjects();
        world_.spawnPopulation(count);
        EXPECT_EQ(scene_.Query("zbugbug"), count);
        EXPECT_EQ(world_.RecordCount(), count);
    }
}

TEST_F(PopulationTest, RecordsAreSortedByNameNewestFirst) {
    ZBUGDATA* first = world_.AddBug(200, 200);
    ZBUGDATA* second = world_.AddBug(300, 300);
    ASSERT_EQ(world_.RecordCount(), 3);
    EXPECT_EQ(world_.bugs().Text(0), "mouse cursor");
    EXPECT_EQ(world_.RecordAt(1), second);
    EXPECT_EQ(world_.RecordAt(2), first);
    EXPECT_EQ(world_.RecordAt(3), nullptr);
    EXPECT_EQ(world_.RecordAt(-1), nullptr);
}

TEST_F(PopulationTest, CursorRecordCarriesTheInvisibleProbe) {
    ASSERT_EQ(world_.RecordCount(), 1);
    ZBUGDATA* cursor = world_.RecordAt(0);
    EXPECT_EQ(cursor->name, "mouse cursor");
    DROM_OBJECT* probe = scene_.Lookup(world_.cursorObject);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe, Body(cursor));
    EXPECT_EQ(probe->name, "mouse cursor");
    EXPECT_EQ(probe->userData, cursor);
    EXPECT_FALSE(probe->visible);
    EXPECT_FALSE(probe->tinted);  // no traits for the probe
    EXPECT_FLOAT_EQ(probe->scale, 1.0f);
    EXPECT_NE(Stone(cursor), nullptr);
    EXPECT_EQ(cursor->genome.totalBits(), 33);
    EXPECT_EQ(scene_.Query("zbugbug"), 0);
}

TEST_F(PopulationTest, RemoveAllRestoresTheStartState) {
    world_.spawnPopulation();
    ASSERT_EQ(scene_.Query("zbugbug"), 5);
    const DROM_OBJECT* first = scene_.QueryResult(0);
    Step(first->x, first->y);
    ASSERT_TRUE(world_.hoverObject);
    world_.dragObject = world_.hoverObject;
    world_.raceState = ZBUG::kRaceRunning;
    world_.showLabels = 1;
    world_.startLineY = 5;
    world_.finishLineY = 7;

    world_.RemoveAll();

    EXPECT_EQ(world_.RecordCount(), 0);
    EXPECT_EQ(world_.raceState, 0);
    EXPECT_EQ(world_.showLabels, 0);
    EXPECT_FALSE(world_.hoverObject);
    EXPECT_FALSE(world_.dragObject);
    EXPECT_EQ(world_.startLineY, 896);
    EXPECT_EQ(world_.finishLineY, 64);
    // The stones went with their records.
    EXPECT_EQ(CountNamed("zbugstone"), 0);
}

TEST_F(PopulationTest, OutOfRangeIndexesAndForeignRecordsChangeNothing) {
    world_.spawnPopulation(2);
    ZBUGDATA foreign("zbugbug");
    struct Case {
        const char* what;
        void (*remove)(ZBUG&, ZBUGDATA*);
    };
    const Case cases[] = {
        {"index -1", [](ZBUG& w, ZBUGDATA*) { w.RemoveAt(-1); }},
        {"index count", [](ZBUG& w, ZBUGDATA*) { w.RemoveAt(w.RecordCount()); }},
        {"record of no world", [](ZBUG& w, ZBUGDATA* r) { w.Remove(r); }},
        {"no record", [](ZBUG& w, ZBUGDATA*) { w.Remove(nullptr); }},
    };
    for (const Case& c : cases) {
        c.remove(world_, &foreign);
        EXPECT_EQ(world_.RecordCount(), 3) << c.what;
        EXPECT_EQ(scene_.ObjectCount(), 6) << c.what;  // two bugs and the probe, each with a stone
    }
}

TEST_F(PopulationTest, RemoveTakesTheStoneAndLeavesTheBodyWithoutRecord) {
    ZBUGDATA* record = world_.AddBug(300, 300);
    DROM_OBJECT* body = Body(record);
    DROM_OBJECT* stone = Stone(record);

    world_.Remove(record);

    EXPECT_EQ(world_.RecordCount(), 1);
    EXPECT_FALSE(InScene(stone));
    // The caller removes the body; until then it must not lead to the freed record.
    ASSERT_TRUE(InScene(body));
    EXPECT_EQ(body->userData, nullptr);
    Step();
    EXPECT_EQ(world_.bugCount, 1);  // counted, but skipped without a record
}

TEST_F(PopulationTest, StaleStoneIsNotMistakenForALaterObject) {
    world_.spawnPopulation();
    // The scene is emptied first, as a world reset does, and refilled before the records go.
    scene_.RemoveAllObjects();
    for (int i = 0; i < 12; ++i) {
        scene_.CreateObject("zbugstone", scene_.FindGraphic("zbugstone"), 10.0f, 10.0f);
    }
    world_.RemoveAll();
    EXPECT_EQ(world_.RecordCount(), 0);
    EXPECT_EQ(scene_.ObjectCount(), 12);
}

TEST_F(PopulationTest, MissingGraphicsOrSceneLeaveRecordsWithoutObjects) {
    DROM bare;
    ZBUG world;
    WorldContext context;
    context.scene = &bare;
    context.schema = &schema_;
    world.Attach(context);

    ZBUGDATA* bug = world.AddBug(100, 100);
    EXPECT_FALSE(bug->body);
    EXPECT_TRUE(bug->stone);  // made, but with no graphic it is never drawn or hit
    ZBUGDATA* cursor = world.AddCursor(0, 0);
    EXPECT_FALSE(cursor->body);
    EXPECT_FALSE(world.cursorObject);
    world.Update(0.02f, 0, 0);
    EXPECT_EQ(world.bugCount, 0);

    // Without a scene (or after detaching from one) records are still managed.
    world.RemoveAll();
    world.Attach(WorldContext{});
    ZBUGDATA* loose = world.AddBug(1, 1);
    EXPECT_FALSE(loose->stone);
    EXPECT_EQ(loose->genome.totalBits(), 0);
    world.Update(0.02f, 0, 0);
    world.RemoveAll();
    EXPECT_EQ(world.RecordCount(), 0);
}

TEST_F(PopulationTest, ARecordWhoseBodyCannotBeMadeIsNeitherDrawnNorHit) {
    MakeBug(300, 300);
    // One number left: the stone takes it, the body and then the probe find the scene full.
    scene_.SetLastObjectNumber(std::numeric_limits<std::int32_t>::max() - 1);
    const int objectsBefore = scene_.ObjectCount();
    ZBUGDATA* bug = world_.AddBug(500, 500);
    EXPECT_FALSE(bug->body);
    EXPECT_TRUE(bug->stone);
    EXPECT_EQ(scene_.ObjectCount(), objectsBefore + 1);
    ZBUGDATA* cursor = world_.AddCursor(500, 500);
    EXPECT_FALSE(cursor->body);

    // The world goes on with the bug that has a body; the other is never counted, hovered,
    // dragged, raced or bred.
    Hold(HGE_KEY_LBUTTON);
    Step(500, 500);
    Release(HGE_KEY_LBUTTON);
    world_.raceState = ZBUG::kRaceRequested;
    Step(500, 500);
    Step(500, 500);
    EXPECT_EQ(world_.bugCount, 1);
    EXPECT_FALSE(world_.dragObject);
    EXPECT_EQ(world_.RecordCount(), 4);
    world_.Remove(bug);
    EXPECT_EQ(world_.RecordCount(), 3);
}

TEST_F(PopulationTest, LongNamesAreCutToOneHundredCharacters) {
    const std::string longName(150, 'q');
    ZBUGDATA* record = world_.AddBugRecord(longName, 0, 0);
    EXPECT_EQ(record->name, std::string(100, 'q'));
    EXPECT_EQ(world_.bugs().Text(world_.bugs().IndexOfValue(record)), record->name);
}

}  // namespace

// The stable's book of bugs against a real world: ids by birth, lookups both ways, deaths,
// bodies that reuse a dead bug's memory, and bugs adopted with the id they had before.
#include "stable/bug_registry.h"

#include <gtest/gtest.h>

#include "tests/world/world_fixture.h"

class BugRegistryTest : public WorldFixture {
  protected:
    DROM_OBJECT* BodyOf(ZBUGDATA* record) { return scene_.Lookup(record->body); }
    void Sync() { registry_.Sync(world_, scene_, 7); }
    BugRegistry registry_;
};

TEST_F(BugRegistryTest, BugsGetIdsOldestFirstAndAreFoundBothWays) {
    ZBUGDATA* first = world_.AddBug(100.0f, 100.0f);
    ZBUGDATA* second = world_.AddBug(200.0f, 100.0f);
    Sync();
    EXPECT_EQ(registry_.IdOf(first), 1u);
    EXPECT_EQ(registry_.IdOf(BodyOf(second)), 2u);
    EXPECT_EQ(registry_.BodyOf(1, scene_), BodyOf(first));
    EXPECT_EQ(registry_.Find(2)->bornFrame, 7);
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{1, 2}));
    // The mouse probe is no bug.
    EXPECT_EQ(registry_.Count(), 2u);
    // Syncing again changes nothing.
    Sync();
    EXPECT_EQ(registry_.NextId(), 3u);
    EXPECT_EQ(registry_.IdOf(static_cast<const DROM_OBJECT*>(nullptr)), 0u);
    EXPECT_EQ(registry_.Find(0), nullptr);
    EXPECT_EQ(registry_.Find(3), nullptr);
}

// A newborn may be built where a dead bug's record and body were: it is still a new bug.
TEST_F(BugRegistryTest, ANewBugInADeadBugsMemoryGetsANewIdAndTheDeadKeepTheirs) {
    ZBUGDATA* first = world_.AddBug(100.0f, 100.0f);
    Sync();
    const std::string firstName = registry_.Find(1)->name;
    scene_.RemoveObject(BodyOf(first));
    world_.Remove(first);
    ZBUGDATA* next = world_.AddBug(100.0f, 100.0f);
    Sync();
    EXPECT_EQ(registry_.IdOf(next), 2u);
    EXPECT_FALSE(registry_.Find(1)->alive);
    EXPECT_EQ(registry_.Find(1)->name, firstName);
    EXPECT_EQ(registry_.BodyOf(1, scene_), nullptr);
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{2}));
}

TEST_F(BugRegistryTest, AdoptedBugsKeepTheirIdsAndLaterOnesCountOnFromAbove) {
    ZBUGDATA* loaded = world_.AddBug(100.0f, 100.0f);
    ZBUGDATA* twin = world_.AddBug(200.0f, 100.0f);
    ASSERT_TRUE(registry_.Adopt(BodyOf(loaded), *loaded, 40, "Tavo"));
    // Another living bug cannot take the same id; a name in use gets a number.
    EXPECT_FALSE(registry_.Adopt(BodyOf(twin), *twin, 40, "Tavo"));
    ASSERT_TRUE(registry_.Adopt(BodyOf(twin), *twin, 12, "Tavo"));
    EXPECT_EQ(registry_.Find(12)->name, "Tavo-2");
    // Bad ids and missing bodies are refused.
    EXPECT_FALSE(registry_.Adopt(nullptr, *twin, 50, "Mirek"));
    EXPECT_FALSE(registry_.Adopt(BodyOf(twin), *twin, 0, "Mirek"));
    EXPECT_FALSE(registry_.Adopt(BodyOf(twin), *twin, 51, ""));

    ZBUGDATA* bred = world_.AddBug(300.0f, 100.0f);
    Sync();
    EXPECT_EQ(registry_.IdOf(loaded), 40u);
    EXPECT_EQ(registry_.IdOf(bred), 41u);
    EXPECT_EQ(registry_.Find(1), nullptr);
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{12, 40, 41}));
}

TEST_F(BugRegistryTest, ANameIsFreedWhenItsBugDies) {
    ZBUGDATA* a = world_.AddBug(100.0f, 100.0f);
    ZBUGDATA* b = world_.AddBug(200.0f, 100.0f);
    ASSERT_TRUE(registry_.Adopt(BodyOf(a), *a, 1, "Tavo"));
    ASSERT_TRUE(registry_.Adopt(BodyOf(b), *b, 2, "Tavo"));
    EXPECT_EQ(registry_.Find(2)->name, "Tavo-2");
    scene_.RemoveObject(BodyOf(a));
    world_.Remove(a);
    Sync();
    ZBUGDATA* c = world_.AddBug(300.0f, 100.0f);
    ASSERT_TRUE(registry_.Adopt(BodyOf(c), *c, 3, "Tavo"));
    EXPECT_EQ(registry_.Find(3)->name, "Tavo");
}

// Dead bugs nobody needs are forgotten; the living, the needed dead, lookups over the gaps and
// the count of ids all stay as they were.
TEST_F(BugRegistryTest, ForgettingTheDeadKeepsTheLivingAndTheNeededAndNeverReusesIds) {
    std::vector<ZBUGDATA*> records;
    for (int i = 0; i < 5; ++i) {
        records.push_back(world_.AddBug(100.0f + 60.0f * static_cast<float>(i), 100.0f));
    }
    Sync();
    const std::string keptName = registry_.Find(4)->name;
    for (const int dead : {1, 3, 4}) {  // ids 2, 4 and 5, the newest of them
        scene_.RemoveObject(BodyOf(records[static_cast<std::size_t>(dead)]));
        world_.Remove(records[static_cast<std::size_t>(dead)]);
    }
    Sync();
    std::vector<std::uint32_t> asked;
    registry_.ForgetDead([&asked](std::uint32_t id) {
        asked.push_back(id);
        return id == 4;
    });
    // Only the dead are asked about.
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{2, 4, 5}));
    EXPECT_EQ(registry_.Count(), 3u);
    EXPECT_EQ(registry_.Find(2), nullptr);
    EXPECT_EQ(registry_.Find(5), nullptr);
    ASSERT_NE(registry_.Find(4), nullptr);
    EXPECT_FALSE(registry_.Find(4)->alive);
    EXPECT_EQ(registry_.Find(4)->name, keptName);
    EXPECT_EQ(registry_.IdOf(records[0]), 1u);
    EXPECT_EQ(registry_.IdOf(records[2]), 3u);
    EXPECT_EQ(registry_.Find(3)->id, 3u);

    // The highest id was forgotten, yet the next bug counts on from it.
    ZBUGDATA* next = world_.AddBug(500.0f, 300.0f);
    Sync();
    EXPECT_EQ(registry_.IdOf(next), 6u);
    // A death among the gaps is still seen.
    scene_.RemoveObject(BodyOf(records[2]));
    world_.Remove(records[2]);
    Sync();
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{1, 6}));
    registry_.ForgetDead([](std::uint32_t) { return false; });
    EXPECT_EQ(registry_.Count(), 2u);
    EXPECT_EQ(registry_.IdOf(next), 6u);
}

// A living body that took another id leaves its old one dead; forgetting that old id must not
// take the body's new id with it.
TEST_F(BugRegistryTest, ForgettingAGivenUpIdKeepsTheBodysNewOne) {
    ZBUGDATA* bug = world_.AddBug(100.0f, 100.0f);
    Sync();
    ASSERT_TRUE(registry_.Adopt(BodyOf(bug), *bug, 7, "Tavo"));
    registry_.ForgetDead([](std::uint32_t) { return false; });
    EXPECT_EQ(registry_.Find(1), nullptr);
    EXPECT_EQ(registry_.IdOf(bug), 7u);
    EXPECT_EQ(registry_.FindBody(BodyOf(bug))->name, "Tavo");
    Sync();
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{7}));
}

// A Sync with nothing made or removed since the last one is skipped; a population cleared and
// hatched again at the same size, numbers and all, must still be seen as new bugs.
TEST_F(BugRegistryTest, APopulationReplacedAtTheSameSizeIsSeenAfterASkippedSync) {
    world_.AddBug(100.0f, 100.0f);
    world_.AddBug(200.0f, 100.0f);
    Sync();
    Sync();
    const std::int32_t lastNumber = scene_.LastObjectNumber();
    world_.RemoveAll();
    scene_.RemoveAllObjects();
    world_.AddCursor(0.0f, 0.0f);
    world_.AddBug(100.0f, 100.0f);
    world_.AddBug(200.0f, 100.0f);
    ASSERT_EQ(scene_.LastObjectNumber(), lastNumber);
    Sync();
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_FALSE(registry_.Find(1)->alive);
    EXPECT_FALSE(registry_.Find(2)->alive);

    // A body removed alone is a death, seen at the next Sync.
    scene_.RemoveObject(registry_.BodyOf(3, scene_));
    Sync();
    EXPECT_EQ(registry_.Living(), (std::vector<std::uint32_t>{4}));
}

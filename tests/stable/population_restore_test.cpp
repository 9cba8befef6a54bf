// Putting saved bugs back into the world: the same bugs in the same order, the old ones gone,
// parents linked, and not one draw taken from the game's random sources.
#include "stable/population_restore.h"

#include <gtest/gtest.h>

#include "stable/genome_code.h"
#include "tests/world/world_fixture.h"

namespace {

using PopulationRestoreTest = WorldFixture;

// The world's bugs as saved bugs, ids 1, 2, ... in the update's order, with each bug's parents
// found among them by body.
std::vector<SavedBug> Saved(ZBUG& world) {
    // Ids come from the position in this list, not from the bugs, so two worlds with the same bugs
    // in the same order give equal lists. The restore test relies on that when it compares before
    // and after.
    const std::vector<LiveBug> live = LiveBugs(world);
    std::vector<SavedBug> saved;
    for (std::size_t i = 0; i < live.size(); ++i) {
        saved.push_back(SavedBugOf(live[i]));
        saved.back().id = i + 1;
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        // Ids start at 1, so 0 is free to mean that no living bug is that parent.
        std::array<std::uint64_t, 2> parents{};
        for (std::size_t j = 0; j < live.size(); ++j) {
            if (live[i].record->parentA == SceneRef(live[j].body)) {
                parents[0] = j + 1;
            }
            if (live[i].record->parentB == SceneRef(live[j].body)) {
                parents[1] = j + 1;
            }
        }
        // Both parents have to be alive to be linked. If either is missing, the lineage stays as
        // SavedBugOf made it.
        if (parents[0] != 0 && parents[1] != 0) {
            saved[i].lineage.hatched = false;
            saved[i].lineage.parents = parents;
        }
    }
    return saved;
}

TEST_F(PopulationRestoreTest, SavedBugsComeBackInOrderWithParentsAndNoRandomDraw) {
    ZBUGDATA* target = MakeBug(300, 300, true);
    ZBUGDATA* dragged = MakeBug(600, 600, false);
    world_.spawnPopulation(3);
    // Breed: drag one bug onto the other and let go.
    Step(Body(dragged)->x, Body(dragged)->y);
    // The pointer rests on the bug for one step before the button goes down, and the press and the
    // release each get a step of their own, so the world sees the drag as separate updates.
    Hold(HGE_KEY_LBUTTON);
    Step(Body(target)->x + 5.0f, Body(target)->y);
    Release(HGE_KEY_LBUTTON);
    Step(Body(target)->x + 5.0f, Body(target)->y);
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    // Set so that the check for kNoRace after the restore proves that restoring ends a running
    // race.
    world_.raceState = ZBUG::kRaceRunning;
    Step();
    const std::vector<SavedBug> saved = Saved(world_);
    // Two bugs made by hand, three spawned and the child.
    ASSERT_EQ(saved.size(), 6u);
    std::size_t child = 0;
    // The child is the bug of generation 2. If there is none, the loop stops at the end of the
    // list and the assertion below fails before anything is indexed.
    while (child < saved.size() && saved[child].generation != 2) {
        ++child;
    }
    ASSERT_LT(child, saved.size()) << "no child was bred";
    ASSERT_TRUE(saved[child].lineage.parents.has_value());

    // Copies hold the state of both sources, so draws can be compared later without disturbing the
    // world's own.
    const IntegerRandomSource placementBefore = placement_;
    const UniformRandomSource genesBefore = genes_;
    const std::vector<LiveBug> restored = RestoreBugs(world_, saved);

    ASSERT_EQ(restored.size(), 6u);
    const std::vector<SavedBug> again = Saved(world_);
    // Compares every bug in order. Parents are looked up again by their new bodies, so a wrong
    // link shows here too.
    EXPECT_EQ(again, saved);
    EXPECT_EQ(world_.raceState, ZBUG::kNoRace);
    EXPECT_FALSE(world_.hoverObject);
    EXPECT_FALSE(world_.dragObject);
    // Six bugs and the probe, each with its one stone.
    EXPECT_EQ(world_.RecordCount(), 7);
    EXPECT_EQ(CountNamed("zbugstone"), 7);
    EXPECT_EQ(CountNamed("mouse cursor"), 1);
    EXPECT_EQ(scene_.Query("zbugbug"), 6);
    for (const LiveBug& bug : restored) {
        EXPECT_EQ(bug.body->scale, ZBUG::Trait(bug.record, "mass") * 0.05f);
    }
    // The child circles its living parents' new bodies.
    EXPECT_EQ(restored[child].record->parentA,
              SceneRef(restored[(*saved[child].lineage.parents)[0] - 1].body));
    // The restored bugs keep the saved order and ids start at 1, so id minus one is the index:
    // parent id 2 is restored[1].
    EXPECT_EQ(restored[child].record->parentB,
              SceneRef(restored[(*saved[child].lineage.parents)[1] - 1].body));

    IntegerRandomSource placementAfter = placement_;
    UniformRandomSource genesAfter = genes_;
    IntegerRandomSource placementExpected = placementBefore;
    UniformRandomSource genesExpected = genesBefore;
    // If the restore had taken a draw, the two copies would stand at different places in their
    // sequence. The wide range on the next line makes a chance match unlikely.
    EXPECT_EQ(placementAfter.Next(), placementExpected.Next());
    EXPECT_EQ(genesAfter.Between(0, 1 << 30), genesExpected.Between(0, 1 << 30));
}

TEST_F(PopulationRestoreTest, AnEmptyPopulationLeavesOnlyTheProbe) {
    world_.spawnPopulation(3);
    // An empty list still clears the three spawned bugs; the one record and one stone left belong
    // to the probe.
    EXPECT_TRUE(RestoreBugs(world_, {}).empty());
    EXPECT_EQ(world_.RecordCount(), 1);
    EXPECT_EQ(scene_.Query("zbugbug"), 0);
    EXPECT_EQ(CountNamed("zbugstone"), 1);
    EXPECT_EQ(CountNamed("mouse cursor"), 1);
}

TEST_F(PopulationRestoreTest, HatchedBugHasItsGenomeFullTraitsAndNoParents) {
    world_.spawnPopulation(2);
    const IntegerRandomSource placementBefore = placement_;
    // Fits in the genome's 33 bits and mixes runs of ones and zeros, so a shifted or shortened
    // copy would not compare equal.
    const std::uint64_t bits = 0x1F0F0F0F0ull;
    const LiveBug bug = HatchBug(world_, bits, 123.5f, 456.25f);
    ASSERT_NE(bug.body, nullptr);
    EXPECT_EQ(GenomeCode::BitsOf(bug.record->genome), bits);
    EXPECT_EQ(bug.body->x, 123.5f);
    EXPECT_EQ(bug.body->y, 456.25f);
    EXPECT_EQ(bug.record->generation, 1);
    EXPECT_FALSE(bug.record->parentA);
    EXPECT_FALSE(bug.record->parentB);
    // A hatched bug starts with life and stamina at the full value of its traits.
    EXPECT_EQ(bug.record->life, ZBUG::Trait(bug.record, "life"));
    EXPECT_EQ(bug.record->stamina, ZBUG::Trait(bug.record, "stamina"));
    EXPECT_EQ(bug.body->scale, ZBUG::Trait(bug.record, "mass") * 0.05f);
    EXPECT_TRUE(bug.body->tinted);
    // Two spawned bugs and the hatched one: hatching adds to the population and replaces nobody.
    EXPECT_EQ(scene_.Query("zbugbug"), 3);
    IntegerRandomSource after = placement_;
    IntegerRandomSource expected = placementBefore;
    EXPECT_EQ(after.Next(), expected.Next());
}

// An ancestor with no body left is drawn in the tint a body of its genome gets.
TEST_F(PopulationRestoreTest, AGenomesTintIsTheTintItsBodyGets) {
    // No bits set, all 33 set, alternating bits and runs of four, so the tint is compared at both
    // ends of the genome and on mixed genes.
    for (const std::uint64_t bits : {0x0ull, 0x1FFFFFFFFull, 0x0AAAAAAAAull, 0x1F0F0F0F0ull}) {
        const LiveBug bug = HatchBug(world_, bits, 100.0f, 100.0f);
        ASSERT_NE(bug.body, nullptr);
        EXPECT_EQ(TintOfGenome(world_, bits), bug.body->tint) << std::hex << bits;
    }
}

}  // namespace

// The breeding report: the cut and mutated bit it gives explain the child's genome bit by bit,
// and watching a breeding changes neither the child nor the random draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "tests/world/world_fixture.h"

namespace {

class BreedingEventTest : public WorldFixture {
  protected:
    // Picks up the dragged bug, carries it onto the target and lets go; the new child, or null.
    ZBUGDATA* DropOnto(ZBUGDATA* dragged, ZBUGDATA* target) {
        Step(Body(dragged)->x, Body(dragged)->y);
        Hold(HGE_KEY_LBUTTON);
        Step(Body(target)->x + 5.0f, Body(target)->y);
        Release(HGE_KEY_LBUTTON);
        const int before = world_.RecordCount();
        Step(Body(target)->x + 5.0f, Body(target)->y);
        if (world_.RecordCount() != before + 1) {
            return nullptr;
        }
        scene_.Query("zbugbug");
        return static_cast<ZBUGDATA*>(scene_.QueryResult(0)->userData);
    }

    void Clear() {
        world_.RemoveAll();
        scene_.RemoveAllObjects();
        world_.AddCursor(0.0f, 0.0f);
    }

    // Keeps every breeding the world reports.
    struct Recorder : WorldWatcher {
        explicit Recorder(std::vector<BreedingEvent>& sink) : events(sink) {}
        bool MayBreed(const DROM_OBJECT& /*target*/, const DROM_OBJECT& /*dragged*/) override {
            return allow;
        }
        void Bred(const BreedingEvent& event) override { events.push_back(event); }
        void Deleting(const DROM_OBJECT& /*body*/) override {}
        void Dying(const DROM_OBJECT& /*body*/) override {}
        void StoneHit(const DROM_OBJECT& /*body*/) override {}
        void LinedUp(bool /*stones*/) override {}
        void Finished() override {}
        std::vector<BreedingEvent>& events;
        // What the recorder answers when a drop asks to breed.
        bool allow = true;
    };

    std::vector<BreedingEvent> events_;
    Recorder recorder_{events_};
};

std::vector<bool> BitsOf(const ZBUGDATA* record) {
    std::vector<bool> bits;
    for (int k = 0; k < record->genome.totalBits(); ++k) {
        bits.push_back(record->genome.GetBit(k));
    }
    return bits;
}

TEST_F(BreedingEventTest, CutAndMutatedBitExplainEveryBitOfTheChild) {
    world_.SetWatcher(&recorder_);
    std::set<int> cuts;
    bool sawNoFlip = false;
    // Parents that differ in every bit, both ways round, so each child bit names its source.
    for (int round = 0; round < 240; ++round) {
        SCOPED_TRACE(round);
        const bool targetOnes = round % 2 == 0;
        ZBUGDATA* target = MakeBug(300, 300, targetOnes);
        ZBUGDATA* dragged = MakeBug(600, 600, !targetOnes);
        events_.clear();
        ZBUGDATA* child = DropOnto(dragged, target);
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(events_.size(), 1u);
        const BreedingEvent& event = events_.front();
        EXPECT_EQ(event.child, child);
        EXPECT_EQ(event.target, target);
        EXPECT_EQ(event.dragged, dragged);

        const int n = child->genome.totalBits();
        ASSERT_GE(event.cut, 0);
        ASSERT_LE(event.cut, n);
        ASSERT_GE(event.mutatedBit, -1);
        ASSERT_LT(event.mutatedBit, n);
        for (int k = 0; k < n; ++k) {
            const bool fromTarget = k >= n - event.cut;
            const bool inherited = fromTarget ? targetOnes : !targetOnes;
            EXPECT_EQ(child->genome.GetBit(k), inherited != (k == event.mutatedBit)) << k;
        }
        cuts.insert(event.cut);
        sawNoFlip = sawNoFlip || event.mutatedBit == -1;
        Clear();
    }
    // The draws are uniform over 0..33: many cuts come up, and some mutation flips nothing.
    EXPECT_GT(cuts.size(), 20u);
    EXPECT_TRUE(sawNoFlip);
}

TEST_F(BreedingEventTest, WatchingChangesNeitherTheChildNorTheDraws) {
    struct Outcome {
        std::vector<bool> child;
        std::int64_t nextDraw;
    };
    const auto breed = [this](bool watched) {
        Clear();
        genes_.Seed(4242);
        placement_.Seed(77);
        world_.SetWatcher(watched ? &recorder_ : nullptr);
        world_.spawnPopulation(2);
        scene_.Query("zbugbug");
        auto* first = static_cast<ZBUGDATA*>(scene_.QueryResult(0)->userData);
        auto* second = static_cast<ZBUGDATA*>(scene_.QueryResult(1)->userData);
        ZBUGDATA* child = DropOnto(first, second);
        EXPECT_NE(child, nullptr);
        return Outcome{child != nullptr ? BitsOf(child) : std::vector<bool>{},
                       genes_.Between(0, 1'000'000'000)};
    };
    const Outcome plain = breed(false);
    const Outcome watched = breed(true);
    EXPECT_EQ(plain.child, watched.child);
    EXPECT_EQ(plain.nextDraw, watched.nextDraw);
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(BreedingEventTest, ARefusedDropBreedsNothingAndAnAllowedOneBreeds) {
    const auto drop = [this](bool allowed) {
        Clear();
        genes_.Seed(4242);
        placement_.Seed(77);
        recorder_.allow = allowed;
        world_.SetWatcher(&recorder_);
        events_.clear();
        world_.spawnPopulation(2);
        scene_.Query("zbugbug");
        auto* first = static_cast<ZBUGDATA*>(scene_.QueryResult(0)->userData);
        auto* second = static_cast<ZBUGDATA*>(scene_.QueryResult(1)->userData);
        return DropOnto(first, second);
    };
    EXPECT_EQ(drop(false), nullptr);
    EXPECT_TRUE(events_.empty());
    // The same drop allowed breeds as it always did.
    EXPECT_NE(drop(true), nullptr);
    EXPECT_EQ(events_.size(), 1u);
}

}  // namespace

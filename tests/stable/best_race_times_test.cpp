// The medals' table against the race model as it is now: each kind's best genome still runs
// exactly the table's time, a search around the best finds nothing faster, a sample of random
// genomes stays behind it, and the medals fall at the table's margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/best_race_times.h"
#include "stable/best_time_search.h"
#include "stable/genome_code.h"
#include "stable/race_medal.h"
#include "world/race_model.h"
#include "world/zbug_data.h"

namespace {

class BestRaceTimes : public ::testing::Test {
  protected:
    BestRaceTimes() : schema_("ZemaBugs"), record_("zbugbug") {
        RegisterBugGenes(schema_);
        UniformRandomSource draws(5);
        record_.genome.InitRandom(&schema_, draws);
    }

    // The model's time of a genome in one kind (an endurance series' best of three).
    std::int32_t TimeOf(std::uint64_t bits, RaceKind kind) {
        GenomeCode::WriteBits(bits, record_.genome);
        const ExpectedTimes times = model_.Run(RacerTraits::Of(record_));
        switch (kind) {
            case RaceKind::Plain:
                return times.plain;
            case RaceKind::Endurance: {
                std::int32_t best = ExpectedTimes::kNever;
                for (const std::int32_t frames : times.endurance) {
                    if (frames >= 0 && (best < 0 || frames < best)) {
                        best = frames;
                    }
                }
                return best;
            }
            case RaceKind::Stone:
                return times.stone;
        }
        return ExpectedTimes::kNever;
    }

    ZEMA_GENOM schema_;
    ZBUGDATA record_;
    RaceModel model_;
};

TEST_F(BestRaceTimes, EachKindsGenomeRunsTheTablesTime) {
    for (const BestRaceTime& best : kBestRaceTimes) {
        EXPECT_EQ(TimeOf(best.genome, best.kind), best.frames) << RaceKindName(best.kind);
    }
}

// The search itself, over the corner of the genes where every best lies: it must find the
// table's times again, and nothing faster. The stone race's best is not the fastest bug: a
// bug of speed gene 11 meets its rolling stone in a better rhythm.
TEST_F(BestRaceTimes, SearchAroundTheBestFindsTheTable) {
    GeneRanges ranges;
    ranges.power = {29, 31};
    ranges.mass = {0, 1};
    ranges.stamina = {29, 31};
    ranges.regeneration = {13, 15};
    ranges.speed = {10, 15};
    const auto found = SearchBestTimes(model_, schema_, ranges);
    for (const BestRaceTime& best : kBestRaceTimes) {
        EXPECT_EQ(found[static_cast<int>(best.kind)].frames, best.frames)
            << RaceKindName(best.kind);
    }
}

TEST_F(BestRaceTimes, NoRandomGenomeBeatsTheTable) {
    RandomGenerator random(11);
    for (int i = 0; i < 300; ++i) {
        const std::uint64_t bits = random.Next64() & (GenomeCode::kGenomeLimit - 1);
        for (const BestRaceTime& best : kBestRaceTimes) {
            const std::int32_t frames = TimeOf(bits, best.kind);
            if (frames >= 0) {
                EXPECT_GE(frames, best.frames)
                    << RaceKindName(best.kind) << " " << GenomeCode::FromBits(bits);
            }
        }
    }
}

TEST(RaceMedals, MarginsOfTheBestTime) {
    struct Case {
        double timesBest;  // the winning time as a multiple of the best
        Medal medal;
    };
    // Whole frames: the last frame within each margin still earns the medal.
    const Case cases[] = {
        {0.5, Medal::Gold},    {1.0, Medal::Gold},    {1.02, Medal::Gold},
        {1.03, Medal::Silver}, {1.08, Medal::Silver}, {1.09, Medal::Bronze},
        {1.20, Medal::Bronze}, {1.21, Medal::None},   {3.0, Medal::None},
    };
    for (const BestRaceTime& best : kBestRaceTimes) {
        for (const Case& c : cases) {
            const auto frames =
                static_cast<std::int64_t>(static_cast<double>(best.frames) * c.timesBest);
            EXPECT_EQ(MedalFor(best.kind, frames), c.medal)
                << RaceKindName(best.kind) << " at " << frames << " frames";
        }
        EXPECT_EQ(MedalFor(best.kind, MedalLimit(best.kind, Medal::Gold) + 1), Medal::Silver);
        EXPECT_EQ(MedalFor(best.kind, MedalLimit(best.kind, Medal::Bronze) + 1), Medal::None);
    }
    EXPECT_EQ(MedalFor(RaceKind::Plain, 0), Medal::None);
    EXPECT_EQ(MedalFor(RaceKind::Plain, -5), Medal::None);
}

}  // namespace

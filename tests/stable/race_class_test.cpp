// The race classes: the table's shape and opening order, and each class's rivals against the
// race model: the fastest rival of each class sits in its band above the best time its kind
// allows, the classes of a kind grow stronger rank by rank, and every rival can run every race.
#include "stable/race_class.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/best_race_times.h"
#include "stable/genome_code.h"
#include "world/race_model.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// Where each rank's fastest rival may sit, in per cent above the kind's best time, in the time
// that decides the class.
struct Band {
    int rank;
    double low;
    double high;
};
constexpr Band kBands[] = {{1, 40.0, 60.0}, {2, 20.0, 35.0}, {3, 7.0, 14.0}, {4, 2.1, 5.0}};
// The shortest life a rival may have: far longer than the slowest rival's endurance series.
constexpr float kLeastLife = 60000.0f;

class RaceClassRivals : public ::testing::Test {
  protected:
    RaceClassRivals() : schema_("ZemaBugs"), record_("zbugbug") {
        RegisterBugGenes(schema_);
        UniformRandomSource draws(5);
        record_.genome.InitRandom(&schema_, draws);
    }
    ExpectedTimes TimesOf(std::uint64_t bits) {
        GenomeCode::WriteBits(bits, record_.genome);
        return model_.Run(RacerTraits::Of(record_));
    }

    ZEMA_GENOM schema_;
    ZBUGDATA record_;
    RaceModel model_;
};

}  // namespace

TEST(RaceClasses, FourClassesPerKindEachARivalStableOfItsOwn) {
    std::set<std::string> stables;
    std::set<std::string> codes;
    int index = 0;
    for (const RaceClass& raceClass : RaceClasses::All()) {
        EXPECT_EQ(raceClass.Index(), index++);
        EXPECT_EQ(RaceClasses::Find(raceClass.kind, raceClass.rank), &raceClass);
        EXPECT_TRUE(stables.insert(raceClass.stable).second) << raceClass.stable;
        for (const char* code : raceClass.codes) {
            std::uint64_t bits = 0;
            std::string reason;
            EXPECT_TRUE(GenomeCode::Parse(code, bits, reason)) << code << ": " << reason;
            EXPECT_TRUE(codes.insert(code).second) << code << " is twice in the table";
        }
    }
    EXPECT_EQ(index, kRaceKindCount * RaceClass::kPerKind);
    EXPECT_EQ(RaceClasses::Find(RaceKind::Plain, 0), nullptr);
    EXPECT_EQ(RaceClasses::Find(RaceKind::Stone, 5), nullptr);
}

TEST(RaceClasses, AClassOpensOnceTheOneBelowItIsWon) {
    struct Case {
        std::array<int, kRaceKindCount> won;
        RaceKind kind;
        int rank;
        bool open;
    };
    const Case cases[] = {
        {{0, 0, 0}, RaceKind::Plain, 1, true},     {{0, 0, 0}, RaceKind::Plain, 2, false},
        {{1, 0, 0}, RaceKind::Plain, 2, true},     {{1, 0, 0}, RaceKind::Endurance, 2, false},
        {{0, 3, 0}, RaceKind::Endurance, 4, true}, {{4, 4, 4}, RaceKind::Stone, 1, true},
        {{4, 4, 3}, RaceKind::Stone, 4, true},     {{0, 0, 2}, RaceKind::Stone, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaceClasses::Open(*RaceClasses::Find(c.kind, c.rank), c.won), c.open)
            << RaceKindName(c.kind) << " " << c.rank;
    }
}

TEST_F(RaceClassRivals, EachClasssFastestRivalSitsInItsBandAboveTheBestTime) {
    for (const RaceClass& raceClass : RaceClasses::All()) {
        const auto kind = static_cast<std::size_t>(raceClass.kind);
        const double best = kBestRaceTimes[kind].frames;
        std::int32_t fastest = ExpectedTimes::kNever;
        std::uint32_t tint = 0;
        for (const std::uint64_t bits : RaceClasses::RivalGenomes(raceClass)) {
            const ExpectedTimes times = TimesOf(bits);
            const std::int32_t deciding = RaceClasses::DecidingTime(times, raceClass.kind);
            ASSERT_GT(deciding, 0) << raceClass.stable;
            fastest = fastest < 0 ? deciding : std::min(fastest, deciding);
            // Every rival runs every kind of race to the end and outlives any race.
            EXPECT_GT(times.plain, 0) << raceClass.stable;
            EXPECT_GT(times.endurance[2], 0) << raceClass.stable;
            EXPECT_GT(times.stone, 0) << raceClass.stable;
            EXPECT_GE(ZBUG::Trait(&record_, "life"), kLeastLife) << raceClass.stable;
            // The bugs of one stable wear its colours.
            const auto genes = GenomeCode::GeneValues(bits);
            const std::uint32_t colours =
                static_cast<std::uint32_t>(genes[5] * 16 + genes[6] * 4 + genes[7]);
            if (tint == 0) {
                tint = colours + 1;
            }
            EXPECT_EQ(colours + 1, tint) << raceClass.stable;
        }
        const double above = (fastest / best - 1.0) * 100.0;
        const Band& band = kBands[raceClass.rank - 1];
        EXPECT_GE(above, band.low) << raceClass.stable << ": " << fastest << " frames";
        EXPECT_LE(above, band.high) << raceClass.stable << ": " << fastest << " frames";
    }
}

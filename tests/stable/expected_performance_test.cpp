// The book of expected times: a genome is worked out once (a twin costs a look-up and gets the
// same times), a new playfield starts the book afresh, and the model's limits tell a bug that
// runs dry from one that tops out.
#include "stable/expected_performance.h"

#include <gtest/gtest.h>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/genome_code.h"
#include "world/zbug_data.h"

namespace {

class ExpectedBook : public ::testing::Test {
  protected:
    ExpectedBook() : schema_("ZemaBugs") { RegisterBugGenes(schema_); }

    // A bug record with these racing genes and the longest life.
    std::unique_ptr<ZBUGDATA> Bug(int power, int mass, int stamina, int regeneration, int speed) {
        auto record = std::make_unique<ZBUGDATA>("zbugbug");
        record->genome.InitRandom(&schema_, draws_);
        std::uint64_t bits = 0;
        GenomeCode::BitsFromGenes({power, mass, stamina, regeneration, speed, 1, 2, 3, 31}, bits);
        GenomeCode::WriteBits(bits, record->genome);
        return record;
    }

    ZEMA_GENOM schema_;
    UniformRandomSource draws_{9};
};

}  // namespace

TEST_F(ExpectedBook, TwinsShareOneEntry) {
    ExpectedPerformance book;
    const auto first = Bug(20, 3, 10, 5, 9);
    const auto twin = Bug(20, 3, 10, 5, 9);
    const auto other = Bug(21, 3, 10, 5, 9);
    const ExpectedTimes a = book.Of(*first);
    EXPECT_EQ(book.Size(), 1u);
    const ExpectedTimes b = book.Of(*twin);
    EXPECT_EQ(book.Size(), 1u);
    EXPECT_EQ(a.plain, b.plain);
    EXPECT_EQ(a.stone, b.stone);
    book.Of(*other);
    EXPECT_EQ(book.Size(), 2u);
}

TEST_F(ExpectedBook, AnotherPlayfieldStartsAfresh) {
    ExpectedPerformance book;
    const auto bug = Bug(31, 0, 31, 15, 15);
    const std::int32_t plain = book.Of(*bug).plain;
    RaceGeometry shorter = RaceGeometry::Game();
    shorter.startLineY = 496.0f;
    book.SetGeometry(shorter);
    EXPECT_EQ(book.Size(), 0u);
    EXPECT_LT(book.Of(*bug).plain, plain);
    // The same geometry again keeps what is known.
    book.SetGeometry(shorter);
    EXPECT_EQ(book.Size(), 1u);
}

TEST_F(ExpectedBook, LimitsTellWhatHoldsABugBack) {
    ExpectedPerformance book;
    struct Case {
        int power, mass, stamina, regeneration, speed;
        RaceLimit limit;
    };
    const Case cases[] = {
        {31, 0, 0, 0, 15, RaceLimit::Stamina},    // strong, light, no reserve
        {10, 0, 31, 15, 0, RaceLimit::TopSpeed},  // tops out at 3 px per frame
        {0, 15, 31, 15, 15, RaceLimit::Power},    // heavy and weak, never near its top
    };
    for (const Case& c : cases) {
        const auto bug = Bug(c.power, c.mass, c.stamina, c.regeneration, c.speed);
        EXPECT_EQ(book.Of(*bug).limit, c.limit) << c.power << "/" << c.mass;
    }
}

TEST_F(ExpectedBook, ShortLivedBugNeverFinishesTheSlowRaces) {
    ExpectedPerformance book;
    auto bug = Bug(0, 15, 31, 15, 0);
    std::uint64_t bits = 0;
    GenomeCode::BitsFromGenes({0, 15, 31, 15, 0, 0, 0, 0, 0}, bits);
    GenomeCode::WriteBits(bits, bug->genome);
    // 5,000 frames of life against a climb of several thousand frames per race.
    const ExpectedTimes times = book.Of(*bug);
    EXPECT_EQ(times.endurance[2], ExpectedTimes::kNever);
}

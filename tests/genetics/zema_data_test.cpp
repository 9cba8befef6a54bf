/*
 * Checks genomes bit by bit: how global bit indices map to genes, how random genes are drawn, and
 * which bits crossover and mutation take or flip. ReadBits and WriteBits treat a whole genome as
 * one number, so an expected result can be written as a mask or an XOR. The fixture supplies the
 * bug schema, two empty genomes and a random source with a fixed seed, so each run sees the same
 * draws. A genome must go through InitRandom before WriteBits, because an empty one ignores every
 * bit set.
 */
#include "genetics/zema_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"

namespace {

// The sum of the nine gene widths: 5 + 4 + 5 + 4 + 4 + 2 + 2 + 2 + 5.
constexpr int kBugBits = 33;

// Reads the whole genome as one number, global bit k at bit k.
std::uint64_t ReadBits(const ZEMA_DATA& genome) {
    std::uint64_t bits = 0;
    for (int k = 0; k < genome.totalBits(); ++k) {
        if (genome.GetBit(k)) {
            // The one must be 64 bits wide, since bit 32 lies outside a 32-bit int. The result
            // holds genomes of up to 64 bits.
            bits |= std::uint64_t{1} << k;
        }
    }
    return bits;
}

// Sets or clears every bit of the genome, so nothing of the random start values remains. Bits of
// the number above totalBits are dropped.
void WriteBits(ZEMA_DATA& genome, std::uint64_t bits) {
    for (int k = 0; k < genome.totalBits(); ++k) {
        genome.SetBit(k, ((bits >> k) & 1u) != 0);
    }
}

// The genes' values in schema order, so that one comparison covers all genes and shows which of
// them differ.
std::vector<std::int32_t> Values(const ZEMA_DATA& genome) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < genome.GeneCount(); ++i) {
        values.push_back(genome.GeneValueAt(i));
    }
    return values;
}

// The lowest `count` bits of a genome of n bits (count may exceed n).
std::uint64_t LowMask(int count) {
    // Shifting a 64-bit number by 64 is undefined, hence the separate case. LowMask(5) is 31 and
    // LowMask(0) is 0.
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// GoogleTest builds a new fixture for each test, so a test may clear the schema or rewrite the
// parents without touching the others.
class ZemaDataTest : public ::testing::Test {
  protected:
    ZemaDataTest() { RegisterBugGenes(bugSchema); }

    // Two bugs whose genomes differ in every bit, so any wrongly sourced bit shows.
    void MakeOppositeParents() {
        // Gives both genomes their 33 bits; the random values are overwritten just below.
        first.InitRandom(&bugSchema, random);
        second.InitRandom(&bugSchema, random);
        WriteBits(first, 0x0F0F0F0F0ull & LowMask(kBugBits));
        // Within 33 bits, first holds 0x0F0F0F0F0 and second the complement, 0x10F0F0F0F.
        WriteBits(second, ~0x0F0F0F0F0ull & LowMask(kBugBits));
    }

    ZEMA_GENOM bugSchema{"ZemaBugs"};
    UniformRandomSource random{12345};
    ZEMA_DATA first;
    ZEMA_DATA second;
};

// Takes a non-const genome because it also writes: setting a bit must have no effect where there
// are no genes.
void ExpectEmpty(ZEMA_DATA& genome) {
    EXPECT_EQ(genome.GeneCount(), 0);
    EXPECT_EQ(genome.totalBits(), 0);
    EXPECT_EQ(genome.GeneValue("power"), 0);
    EXPECT_EQ(genome.GeneIndex("power"), -1);
    for (int k : {-1, 0, 1, 32}) {
        genome.SetBit(k, true);
        EXPECT_FALSE(genome.GetBit(k));
    }
}

TEST_F(ZemaDataTest, NewGenomeIsEmpty) {
    ZEMA_DATA genome;
    EXPECT_EQ(genome.schema().name(), "");
    ExpectEmpty(genome);
}

TEST_F(ZemaDataTest, InitRandomWithNullOrEmptySourceLeavesTheGenomeEmpty) {
    const ZEMA_GENOM emptySchema("nothing");
    // The cast gives the null the same type as the other entry; a braced list of mixed types could
    // not be looped over.
    for (const ZEMA_GENOM* source : {static_cast<const ZEMA_GENOM*>(nullptr), &emptySchema}) {
        ZEMA_DATA genome;
        // Filled first, so that the empty result shows that InitRandom removes old genes and not
        // just that it adds none.
        genome.InitRandom(&bugSchema, random);
        ASSERT_EQ(genome.GeneCount(), 9);
        genome.InitRandom(source, random);
        ExpectEmpty(genome);
    }
}

TEST_F(ZemaDataTest, InitRandomTakesAPrivateCopyAndKeepsValuesInRange) {
    ZEMA_DATA genome;
    genome.InitRandom(&bugSchema, random);
    // Emptying the source now would also empty the genome if it only referred to the schema.
    bugSchema.Clear();

    EXPECT_EQ(genome.schema().name(), "ZemaBugs");
    EXPECT_EQ(genome.totalBits(), kBugBits);
    ASSERT_EQ(genome.GeneCount(), 9);
    EXPECT_EQ(genome.GeneIndex("life"), 8);
    for (int i = 0; i < genome.GeneCount(); ++i) {
        EXPECT_GE(genome.GeneValueAt(i), 0);
        EXPECT_LT(genome.GeneValueAt(i), 1 << genome.GeneWidth(i));
    }
}

TEST_F(ZemaDataTest, InitRandomFromItsOwnSchemaKeepsTheGenes) {
    ZEMA_DATA genome;
    genome.InitRandom(&bugSchema, random);
    // Source and destination are the same schema here: clearing the destination before copying
    // would lose the genes.
    genome.InitRandom(&genome.schema(), random);
    EXPECT_EQ(genome.GeneCount(), 9);
    EXPECT_EQ(genome.totalBits(), kBugBits);
    EXPECT_EQ(genome.schema().name(), "ZemaBugs");
}

TEST_F(ZemaDataTest, ReadersFindGenesCaseFreeAndAnswerZeroOutside) {
    first.InitRandom(&bugSchema, random);
    WriteBits(first, 0);
    // Bits 0 and 2 are both in "power", which starts at bit 0, so its value is 1 + 4 = 5.
    first.SetBit(0, true);
    first.SetBit(2, true);
    EXPECT_EQ(first.GeneIndex("Power"), 0);
    EXPECT_EQ(first.GeneValue("Power"), 5);
    EXPECT_EQ(first.GeneValue("POWER"), 5);
    EXPECT_EQ(first.GeneValue("wings"), 0);
    EXPECT_EQ(first.GeneIndex("wings"), -1);
    // A likely place that is wrong, outside the list or holds another gene still finds the
    // gene by its name, in any case.
    for (int likely : {0, 3, -1, 9, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(likely);
        EXPECT_EQ(first.GeneValue("power", likely), 5);
        EXPECT_EQ(first.GeneValue("POWER", likely), 5);
        EXPECT_EQ(first.GeneValue("wings", likely), 0);
    }
    for (int index : {-1, 9, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(first.GeneWidth(index), 0);
        EXPECT_EQ(first.GeneValueAt(index), 0);
    }
}

TEST_F(ZemaDataTest, EachGlobalBitLandsInItsGene) {
    // Start bit of each of the nine genes, in order.
    const std::vector<int> starts = {0, 5, 9, 14, 18, 22, 24, 26, 28, kBugBits};
    first.InitRandom(&bugSchema, random);
    for (int k = 0; k < kBugBits; ++k) {
        SCOPED_TRACE(k);
        WriteBits(first, 0);
        first.SetBit(k, true);
        for (int i = 0; i < 9; ++i) {
            // The tenth entry of starts closes the last gene. For k = 6, gene 1 covers bits 5 to 8
            // and must read 1 << (6 - 5) = 2, while the others read 0.
            const bool holds = k >= starts[i] && k < starts[i + 1];
            EXPECT_EQ(first.GeneValueAt(i), holds ? (1 << (k - starts[i])) : 0);
        }
        EXPECT_EQ(ReadBits(first), std::uint64_t{1} << k);
    }
}

TEST_F(ZemaDataTest, SettingBitsChangesOnlyTheirGene) {
    first.InitRandom(&bugSchema, random);
    WriteBits(first, 0);
    first.SetBit(5, true);
    EXPECT_EQ(first.GeneValue("mass"), 1);

    WriteBits(first, 0x0FFFFFFFFull);  // Every bit below "life"'s top bit.
    const std::vector<std::int32_t> before = Values(first);
    first.SetBit(32, true);
    std::vector<std::int32_t> after = Values(first);
    // "life" covers bits 28 to 32. With bits 28 to 31 set it reads 15, and its top bit adds 16 to
    // make 31.
    EXPECT_EQ(after[8], before[8] + 16);
    // Undoes the one expected change, so that the comparison of whole lists proves the other eight
    // genes kept their values.
    after[8] = before[8];
    EXPECT_EQ(after, before);

    // Setting a bit to the state it already has, and clearing one, touch nothing else.
    first.SetBit(32, true);
    EXPECT_EQ(first.GeneValue("life"), before[8] + 16);
    first.SetBit(0, false);
    // All five bits of "power" were set, so losing bit 0 takes it from 31 to 30, and the
    // neighbouring "mass" keeps its full 15.
    EXPECT_EQ(first.GeneValue("power"), 30);
    EXPECT_EQ(first.GeneValue("mass"), 15);
}

TEST_F(ZemaDataTest, BitIndicesOutsideTheGenomeAreIgnored) {
    first.InitRandom(&bugSchema, random);
    const std::vector<std::int32_t> before = Values(first);
    for (int k :
         {-1, kBugBits, 40, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(k);
        first.SetBit(k, true);
        first.SetBit(k, false);
        EXPECT_FALSE(first.GetBit(k));
    }
    // Compared once after all the indices, so a stray write by any of them that lasted would show
    // here.
    EXPECT_EQ(Values(first), before);
}

TEST_F(ZemaDataTest, ZeroWidthGeneHoldsNothing) {
    ZEMA_GENOM schema("gap");
    schema.AddGene(3, "a");
    schema.AddGene(0, "x");
    schema.AddGene(2, "b");
    ZEMA_DATA genome;
    genome.InitRandom(&schema, random);
    // The widths 3, 0 and 2 add up to 5, and "b" starts at bit 3 directly after "a"; the empty
    // gene between them takes no index.
    ASSERT_EQ(genome.totalBits(), 5);
    WriteBits(genome, 0b11111);
    EXPECT_EQ(genome.GeneValue("a"), 7);
    EXPECT_EQ(genome.GeneValue("x"), 0);
    EXPECT_EQ(genome.GeneValue("b"), 3);
    // Bit 3 is the lowest bit of "b", which therefore drops from 3 to 2. Had "x" claimed that
    // index, "b" would have stayed at 3.
    genome.SetBit(3, false);
    EXPECT_EQ(genome.GeneValue("b"), 2);
    EXPECT_EQ(genome.GeneValue("x"), 0);
}

TEST_F(ZemaDataTest, WideGeneCarriesTheSignInItsTopBit) {
    ZEMA_GENOM schema("wide");
    schema.AddGene(1, "low");
    schema.AddGene(32, "wide");
    ZEMA_DATA genome;
    genome.InitRandom(&schema, random);
    WriteBits(genome, 0);

    // "low" takes bit 0, so global bit 32 is bit 31 of "wide", its sign. Alone it gives the
    // smallest 32-bit value.
    genome.SetBit(32, true);
    EXPECT_EQ(genome.GeneValue("wide"), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(genome.GetBit(32));
    EXPECT_FALSE(genome.GetBit(0));

    // With all 32 bits set, the gene reads as -1 in two's complement.
    WriteBits(genome, LowMask(33));
    EXPECT_EQ(genome.GeneValue("wide"), -1);
    EXPECT_EQ(genome.GeneValue("low"), 1);
    genome.SetBit(32, false);
    EXPECT_EQ(genome.GeneValue("wide"), std::numeric_limits<std::int32_t>::max());

    // Random wide genes come out with either sign, and GetBit reads it back.
    bool sawNegative = false;
    bool sawPositive = false;
    // With fair signs, 64 draws leave one sign out with a chance of 2 in 2^64.
    for (int i = 0; i < 64; ++i) {
        genome.InitRandom(&schema, random);
        const std::int32_t value = genome.GeneValue("wide");
        EXPECT_EQ(genome.GetBit(32), value < 0);
        (value < 0 ? sawNegative : sawPositive) = true;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomGeneValueTest, StaysWithinEachWidth) {
    UniformRandomSource random(7);
    for (int width = 1; width <= 31; ++width) {
        SCOPED_TRACE(width);
        // Computed in 64 bits because 1 << 31 does not fit an int; for width 31 the limit is
        // 2147483647.
        const std::int64_t high = (std::int64_t{1} << width) - 1;
        std::set<std::int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            const std::int32_t value = ZEMA_DATA::RandomGeneValue(width, random);
            ASSERT_GE(value, 0);
            ASSERT_LE(value, high);
            seen.insert(value);
        }
        if (width <= 4) {
            // Width 4 has 16 values, so 200 draws give each about 12 chances to appear. Wider
            // genes have too many values for this check.
            EXPECT_EQ(static_cast<std::int64_t>(seen.size()), high + 1);  // Every value reached.
        } else {
            // The set is ordered, so rbegin is the largest value drawn.
            EXPECT_GT(*seen.rbegin(), high / 2);  // The top half is reached too.
        }
    }
}

TEST(RandomGeneValueTest, OtherWidthsGiveZeroWithoutDrawing) {
    UniformRandomSource random(7);
    UniformRandomSource untouched(7);
    for (int width : {0, -1, -32, 33, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(ZEMA_DATA::RandomGeneValue(width, random), 0);
    }
    // Both sources started from the same seed, so they agree on the next number only if the calls
    // above left the first one where it was.
    EXPECT_EQ(random.Between(0, 1000000), untouched.Between(0, 1000000));
}

TEST(RandomGeneValueTest, WidthThirtyTwoDrawsLowBitsThenTheSign) {
    UniformRandomSource random(99);
    UniformRandomSource replay(99);
    for (int i = 0; i < 32; ++i) {
        const std::int32_t value = ZEMA_DATA::RandomGeneValue(32, random);
        // The replay must draw in the same order as the gene: the low 31 bits, then the sign.
        // Swapping or merging the two draws would shift every later number of the sequence.
        const auto low = static_cast<std::uint32_t>(replay.Between(0, 0x7FFFFFFF));
        const bool sign = replay.Between(0, 1) == 1;
        EXPECT_EQ(static_cast<std::uint32_t>(value), low | (sign ? 0x80000000u : 0u));
    }
}

// The cut counts bits from the top of the genome. With cut 5, fromSecond is 28: bits 0 to 27 come
// from second and bits 28 to 32 from first. A cut of 33 or more copies first whole, and the return
// value is still the cut as it was passed, not a clamped one.
TEST_F(ZemaDataTest, CrossoverTakesTheTopCutBitsFromFirst) {
    MakeOppositeParents();
    const std::uint64_t firstBits = ReadBits(first);
    const std::uint64_t secondBits = ReadBits(second);
    for (int cut : {0, 1, 5, 16, 32, kBugBits, 40, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(cut);
        ZEMA_DATA child;
        EXPECT_EQ(ZEMA_DATA::Crossover(&child, &first, &second, cut, random), cut);
        EXPECT_EQ(child.schema().name(), "ZemaBugs");
        EXPECT_EQ(child.totalBits(), kBugBits);
        const int fromSecond = cut >= kBugBits ? 0 : kBugBits - cut;
        const std::uint64_t low = LowMask(fromSecond);
        EXPECT_EQ(ReadBits(child), (firstBits & ~low & LowMask(kBugBits)) | (secondBits & low));
    }
}

// Cut 5 falls exactly on a gene border, as "life" is the top five bits, so the result can be
// checked by gene instead of by mask.
TEST_F(ZemaDataTest, CrossoverAtFiveGivesFirstsLifeAndSecondsOtherGenes) {
    MakeOppositeParents();
    ZEMA_DATA child;
    ZEMA_DATA::Crossover(&child, &first, &second, 5, random);
    EXPECT_EQ(child.GeneValue("life"), first.GeneValue("life"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(child.GeneValueAt(i), second.GeneValueAt(i)) << child.schema().GeneName(i);
    }
    // The edges copy one parent whole.
    ZEMA_DATA::Crossover(&child, &first, &second, 0, random);
    EXPECT_EQ(Values(child), Values(second));
    ZEMA_DATA::Crossover(&child, &first, &second, kBugBits, random);
    EXPECT_EQ(Values(child), Values(first));
}

TEST_F(ZemaDataTest, RandomCrossoverReachesEveryCut) {
    MakeOppositeParents();
    const std::uint64_t firstBits = ReadBits(first);
    const std::uint64_t secondBits = ReadBits(second);
    std::vector<int> hits(kBugBits + 1, 0);
    // There are 34 cuts, 0 to 33, and each is expected 300 times.
    constexpr int kTrials = 34 * 300;
    ZEMA_DATA child;
    for (int i = 0; i < kTrials; ++i) {
        // A cut of -1 asks for a random one. The return value tells which was drawn, and the mask
        // below is built from it.
        const int cut = ZEMA_DATA::Crossover(&child, &first, &second, -1, random);
        ASSERT_GE(cut, 0);
        ASSERT_LE(cut, kBugBits);
        ++hits[static_cast<std::size_t>(cut)];
        const std::uint64_t low = LowMask(kBugBits - cut);
        ASSERT_EQ(ReadBits(child), (firstBits & ~low & LowMask(kBugBits)) | (secondBits & low));
    }
    for (int cut = 0; cut <= kBugBits; ++cut) {
        // The spread of a count is about 17, so the limits of 200 and 400 lie nearly six spreads
        // from 300: an even draw stays inside, while a cut that is left out or favoured does not.
        EXPECT_GT(hits[static_cast<std::size_t>(cut)], 200) << "cut " << cut;
        EXPECT_LT(hits[static_cast<std::size_t>(cut)], 400) << "cut " << cut;
    }
}

TEST_F(ZemaDataTest, CrossoverOfDifferentSchemasUsesTheSmallerByGlobalIndex) {
    ZEMA_GENOM small("small");
    small.AddGene(5, "power");
    small.AddGene(4, "mass");
    ZEMA_DATA big;
    ZEMA_DATA little;
    big.InitRandom(&bugSchema, random);
    little.InitRandom(&small, random);
    WriteBits(big, LowMask(kBugBits));  // All ones.
    WriteBits(little, 0);

    // Either order: the child has the 9-bit schema and its top `cut` bits come from first.
    struct Order {
        const ZEMA_DATA* first;
        const ZEMA_DATA* second;
        // The child's bits 5 to 8 come from first and bits 0 to 4 from second. With big as first
        // that gives 111100000, and with little as first 000011111.
        std::uint64_t expected;  // cut 4 of 9 bits
    };
    const std::vector<Order> orders = {
        {&big, &little, 0b111100000},
        {&little, &big, 0b000011111},
    };
    for (const auto& order : orders) {
        ZEMA_DATA child;
        EXPECT_EQ(ZEMA_DATA::Crossover(&child, order.first, order.second, 4, random), 4);
        EXPECT_EQ(child.schema().name(), "small");
        EXPECT_EQ(child.totalBits(), 9);
        EXPECT_EQ(child.GeneCount(), 2);
        EXPECT_EQ(ReadBits(child), order.expected);
    }

    // A random cut is drawn over the smaller genome.
    for (int i = 0; i < 200; ++i) {
        ZEMA_DATA child;
        // A cut drawn over the larger genome could be as high as 33, and 200 tries would hardly
        // miss every value above 9.
        EXPECT_LE(ZEMA_DATA::Crossover(&child, &big, &little, -1, random), 9);
    }
}

TEST_F(ZemaDataTest, CrossoverOfEqualSizesBuildsOnFirst) {
    ZEMA_GENOM other("other");
    other.AddGene(33, "one");  // Clamped to 32 bits...
    other.AddGene(1, "two");   // ...plus one: the same 33 bits in another layout.
    ZEMA_DATA stranger;
    stranger.InitRandom(&other, random);
    first.InitRandom(&bugSchema, random);
    ZEMA_DATA child;
    // With 33 bits on both sides, size cannot decide the layout, so the child takes the schema of
    // first. Both orders are tried to rule out a preference for either genome.
    ZEMA_DATA::Crossover(&child, &stranger, &first, 10, random);
    EXPECT_EQ(child.schema().name(), "other");
    ZEMA_DATA::Crossover(&child, &first, &stranger, 10, random);
    EXPECT_EQ(child.schema().name(), "ZemaBugs");
}

TEST_F(ZemaDataTest, CrossoverIntoOneOfItsParentsReadsTheParentFirst) {
    MakeOppositeParents();
    ZEMA_DATA expected;
    // Worked out into a separate genome while both parents are intact, as the reference for the
    // two calls that overwrite a parent.
    ZEMA_DATA::Crossover(&expected, &first, &second, 12, random);

    ZEMA_DATA intoFirst;
    ZEMA_DATA intoSecond;
    intoFirst.InitRandom(&bugSchema, random);
    intoSecond.InitRandom(&bugSchema, random);
    // Copies the parents' bits into genomes that may be overwritten, so first and second stay
    // usable for both calls.
    WriteBits(intoFirst, ReadBits(first));
    WriteBits(intoSecond, ReadBits(second));

    // Child and parent are one object here. Writing the child before the parent has been read
    // would mix new bits into the source.
    ZEMA_DATA::Crossover(&intoFirst, &intoFirst, &second, 12, random);
    ZEMA_DATA::Crossover(&intoSecond, &first, &intoSecond, 12, random);
    EXPECT_EQ(Values(intoFirst), Values(expected));
    EXPECT_EQ(Values(intoSecond), Values(expected));
}

TEST_F(ZemaDataTest, CrossoverWithAMissingGenomeDoesNothing) {
    MakeOppositeParents();
    ZEMA_DATA child;
    child.InitRandom(&bugSchema, random);
    const std::vector<std::int32_t> before = Values(child);
    // Each of the three pointers is null in turn. The answer is -1, which no real cut can be, with
    // a fixed cut as with a random one, and the child keeps its genes.
    EXPECT_EQ(ZEMA_DATA::Crossover(nullptr, &first, &second, 3, random), -1);
    EXPECT_EQ(ZEMA_DATA::Crossover(&child, nullptr, &second, 3, random), -1);
    EXPECT_EQ(ZEMA_DATA::Crossover(&child, &first, nullptr, -1, random), -1);
    EXPECT_EQ(Values(child), before);
}

TEST_F(ZemaDataTest, CrossoverOfEmptyParentsGivesAnEmptyChild) {
    ZEMA_DATA child;
    child.InitRandom(&bugSchema, random);
    first.InitRandom(&bugSchema, random);
    // Only second is empty, and that is enough: the child follows the smaller genome, which has 0
    // bits. The random cut then has 0 as its one choice, and the child's earlier genes are gone.
    EXPECT_EQ(ZEMA_DATA::Crossover(&child, &first, &second, -1, random), 0);
    EXPECT_EQ(child.GeneCount(), 0);
    EXPECT_EQ(child.totalBits(), 0);
}

// A point counts down from the top bit, so it flips global index 32 - point: point 28 flips bit 4.
// Point 33 and those above it flip nothing, yet the call still returns the point it was given.
TEST_F(ZemaDataTest, MutateFlipsTheBitCountedFromTheTop) {
    struct PointCase {
        int point;
        int flipped;  // Global index, or -1 for none.
    };
    const std::vector<PointCase> cases = {
        {0, 32},
        {1, 31},
        {28, 4},
        {32, 0},
        {kBugBits, -1},
        {50, -1},
        {std::numeric_limits<int>::max(), -1},
    };
    first.InitRandom(&bugSchema, random);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        // Read again for each case, because the flips of earlier cases stay in the genome.
        const std::uint64_t before = ReadBits(first);
        EXPECT_EQ(ZEMA_DATA::Mutate(&first, c.point, random), c.point);
        const std::uint64_t flip = c.flipped < 0 ? 0 : std::uint64_t{1} << c.flipped;
        EXPECT_EQ(ReadBits(first), before ^ flip);
    }
}

// A random point can be any of 0 to 33, which is one more than there are bits. Point 33 flips
// nothing, so about one random mutation in 34 leaves the genome as it was.
TEST_F(ZemaDataTest, RandomMutationPointsAreUniformOverZeroToN) {
    first.InitRandom(&bugSchema, random);
    std::vector<int> hits(kBugBits + 1, 0);
    constexpr int kTrials = 34 * 300;
    for (int i = 0; i < kTrials; ++i) {
        const std::uint64_t before = ReadBits(first);
        const int point = ZEMA_DATA::Mutate(&first, -1, random);
        ASSERT_GE(point, 0);
        ASSERT_LE(point, kBugBits);
        ++hits[static_cast<std::size_t>(point)];
        const std::uint64_t flip =
            point == kBugBits ? 0 : std::uint64_t{1} << (kBugBits - 1 - point);
        // The XOR proves that the reported bit changed and that no other bit did.
        ASSERT_EQ(ReadBits(first), before ^ flip);
    }
    for (int point = 0; point <= kBugBits; ++point) {
        // The same limits as for the random cuts: 34 points with 300 expected hits each.
        EXPECT_GT(hits[static_cast<std::size_t>(point)], 200) << "point " << point;
        EXPECT_LT(hits[static_cast<std::size_t>(point)], 400) << "point " << point;
    }
}

TEST_F(ZemaDataTest, MutateOfMissingOrEmptyGenomeChangesNothing) {
    EXPECT_EQ(ZEMA_DATA::Mutate(nullptr, -1, random), -1);
    EXPECT_EQ(ZEMA_DATA::Mutate(nullptr, 3, random), -1);
    ZEMA_DATA empty;
    // With 0 bits the only random point is 0, which is also the point that flips nothing. A
    // missing genome is told apart from an empty one by its answer of -1.
    EXPECT_EQ(ZEMA_DATA::Mutate(&empty, -1, random), 0);
    EXPECT_EQ(ZEMA_DATA::Mutate(&empty, 4, random), 4);
    EXPECT_EQ(empty.GeneCount(), 0);
}

}  // namespace

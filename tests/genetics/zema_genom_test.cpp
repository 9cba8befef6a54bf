/*
 * Checks a gene list that gives each gene a position, a width in bits and a case-free name while
 * keeping the total of the bits. The tests fill a schema by hand or through RegisterBugGenes, then
 * read it back by position and by name. A count of 9 genes and a total of 33 bits recur as the
 * sign that a duplicate or a copy left the layout as it was.
 */
#include "genetics/zema_genom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "genetics/bug_genes.h"

namespace {

TEST(ZemaGenomTest, StartsEmptyWithItsName) {
    const ZEMA_GENOM schema("ZemaBugs");
    EXPECT_EQ(schema.name(), "ZemaBugs");
    EXPECT_EQ(schema.GeneCount(), 0);
    EXPECT_EQ(schema.totalBits(), 0);
    EXPECT_FALSE(schema.genes().Sorted());
    EXPECT_FALSE(schema.genes().CaseSensitive());
}

struct WidthCase {
    int requested;
    int stored;
};

TEST(ZemaGenomTest, AddGeneClampsWidths) {
    // Negative widths are raised to 1 while zero stays zero, so the lower end is not a plain clamp
    // to one bound.
    const std::vector<WidthCase> cases = {
        {-5, 1}, {-1, 1}, {0, 0}, {1, 1}, {17, 17}, {32, 32}, {33, 32}, {40, 32}, {1000, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // A new schema for each case keeps the tested gene at position 1, since a repeated name
        // would count as a duplicate. A request of 40 gives 3 + 32 = 35 bits.
        ZEMA_GENOM schema("s");
        schema.AddGene(3, "before");
        EXPECT_EQ(schema.AddGene(c.requested, "gene"), 1);
        EXPECT_EQ(schema.GeneWidthAt(1), c.stored);
        EXPECT_EQ(schema.totalBits(), 3 + c.stored);
    }
}

TEST(ZemaGenomTest, RegistersTheNineBugGenesInLayoutOrder) {
    struct Gene {
        const char* name;
        int width;
    };
    const std::vector<Gene> expected = {
        {"power", 5}, {"mass", 4},  {"stamina", 5}, {"regeneration", 4}, {"speed", 4},
        {"red", 2},   {"green", 2}, {"blue", 2},    {"life", 5},
    };
    ZEMA_GENOM schema("ZemaBugs");
    RegisterBugGenes(schema);
    // The loop below indexes expected by the schema's own count, so a wrong count must stop the
    // test here.
    ASSERT_EQ(schema.GeneCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(schema.totalBits(), 33);
    for (int i = 0; i < schema.GeneCount(); ++i) {
        const auto& gene = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(schema.GeneName(i), gene.name);
        EXPECT_EQ(schema.GeneWidthAt(i), gene.width);
        EXPECT_EQ(schema.IndexOf(gene.name), i);
        EXPECT_EQ(schema.genes().Text(i), gene.name);
        // The places the traits look first agree with the registration.
        EXPECT_EQ(BugGeneIndex(gene.name), i);
        EXPECT_TRUE(schema.NamedAt(i, gene.name));
    }
    // Unlike IndexOf, this lookup minds the case, and neither a shortened nor a lengthened name
    // matches.
    for (const char* other : {"Power", "", "lif", "lifetime"}) {
        EXPECT_EQ(BugGeneIndex(other), -1) << other;
    }
}

TEST(ZemaGenomTest, DuplicateNameInAnyCaseKeepsTheFirstGene) {
    ZEMA_GENOM schema("ZemaBugs");
    RegisterBugGenes(schema);
    EXPECT_EQ(schema.AddGene(3, "Power"), 0);
    // A duplicate answers with the position already taken, and its width is dropped: the 40
    // neither replaces the 5 bits of life nor adds to the 33.
    EXPECT_EQ(schema.AddGene(40, "LIFE"), 8);
    EXPECT_EQ(schema.AddGene(0, "mass"), 1);
    EXPECT_EQ(schema.GeneCount(), 9);
    EXPECT_EQ(schema.GeneWidthAt(0), 5);
    EXPECT_EQ(schema.GeneWidthAt(8), 5);
    EXPECT_EQ(schema.GeneWidthAt(1), 4);
    EXPECT_EQ(schema.totalBits(), 33);
    EXPECT_EQ(schema.GeneName(0), "power");
    EXPECT_EQ(schema.IndexOf("rEgEnErAtIoN"), 3);
}

TEST(ZemaGenomTest, ZeroWidthGeneAddsNoBits) {
    ZEMA_GENOM schema("s");
    schema.AddGene(4, "a");
    EXPECT_EQ(schema.AddGene(0, "x"), 1);
    EXPECT_EQ(schema.totalBits(), 4);
    EXPECT_EQ(schema.GeneWidthAt(1), 0);
    EXPECT_EQ(schema.IndexOf("x"), 1);
}

TEST(ZemaGenomTest, ClearKeepsTheNameAndStartsOver) {
    ZEMA_GENOM schema("ZemaBugs");
    RegisterBugGenes(schema);
    schema.Clear();
    EXPECT_EQ(schema.name(), "ZemaBugs");
    EXPECT_EQ(schema.GeneCount(), 0);
    EXPECT_EQ(schema.totalBits(), 0);
    EXPECT_EQ(schema.IndexOf("power"), -1);
    // A name left behind by Clear would make this a duplicate at its old position 5.
    EXPECT_EQ(schema.AddGene(2, "red"), 0);
    EXPECT_EQ(schema.totalBits(), 2);
}

TEST(ZemaGenomTest, ReadersAnswerSafelyOutsideTheList) {
    ZEMA_GENOM schema("s");
    schema.AddGene(3, "a");
    // With one gene in the list, 1 is already the first position past the end.
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(schema.GeneName(index), "");
        EXPECT_EQ(schema.GeneWidthAt(index), 0);
    }
    EXPECT_EQ(schema.IndexOf("b"), -1);
    EXPECT_EQ(schema.IndexOf(""), -1);
}

TEST(ZemaGenomTest, CopyFromReplacesEverythingAndStaysIndependent) {
    ZEMA_GENOM source("ZemaBugs");
    RegisterBugGenes(source);
    ZEMA_GENOM copy("old");
    copy.AddGene(7, "stale");

    copy.CopyFrom(source);
    // Added after the copy was made, so storage shared by the two would show up as "extra" in the
    // copy.
    source.AddGene(3, "extra");

    EXPECT_EQ(copy.name(), "ZemaBugs");
    EXPECT_EQ(copy.totalBits(), 33);
    ASSERT_EQ(copy.GeneCount(), 9);
    EXPECT_EQ(copy.IndexOf("stale"), -1);
    EXPECT_EQ(copy.IndexOf("extra"), -1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(copy.GeneName(i), source.GeneName(i));
        EXPECT_EQ(copy.GeneWidthAt(i), source.GeneWidthAt(i));
    }
    // The copy keeps the case-free lookup and the duplicate rule.
    EXPECT_EQ(copy.AddGene(1, "SPEED"), 4);
    EXPECT_EQ(copy.totalBits(), 33);

    // Copying onto itself must not empty the list before it is read.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.GeneCount(), 9);
    EXPECT_EQ(copy.totalBits(), 33);
}

}  // namespace

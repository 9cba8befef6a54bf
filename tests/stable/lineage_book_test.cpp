// Lineage records: the family tree by place, and pruning that keeps dead ancestors exactly as
// far back as great-grandparents, so the book stays small however many generations pass.
#include <gtest/gtest.h>

#include <algorithm>

#include "stable/bit_origin.h"
#include "stable/lineage_book.h"

namespace {

LineageRecord Hatched(LineageId id) {
    LineageRecord record;
    record.id = id;
    return record;
}

LineageRecord Bred(LineageId id, LineageId a, LineageId b, int generation) {
    LineageRecord record;
    record.id = id;
    record.parentA = a;
    record.parentB = b;
    record.hatched = false;
    record.cut = 7;
    record.mutatedBit = 12;
    record.generation = generation;
    return record;
}

// A line of single children: 1 and 2 hatched, then each new bug bred from the last two.
class LineFixture : public ::testing::Test {
  protected:
    // Breeds generation after generation; each parent dies once its child is born.
    void BreedLine(int generations) {
        book_.Add(Hatched(1));
        book_.Add(Hatched(2));
        for (int g = 0; g < generations; ++g) {
            const LineageId a = next_ - 2;
            const LineageId b = next_ - 1;
            book_.Add(Bred(next_, a, b, g + 2));
            book_.MarkDead(a);
            book_.Prune();
            ++next_;
        }
    }
    LineageBook book_;
    LineageId next_ = 3;
};

TEST(LineageBookTest, TreeNamesEveryAncestorByPlace) {
    LineageBook book;
    for (LineageId id = 1; id <= 8; ++id) {
        book.Add(Hatched(id));
    }
    book.Add(Bred(9, 1, 2, 2));
    book.Add(Bred(10, 3, 4, 2));
    book.Add(Bred(11, 5, 6, 2));
    book.Add(Bred(12, 7, 8, 2));
    book.Add(Bred(13, 9, 10, 3));
    book.Add(Bred(14, 11, 12, 3));
    book.Add(Bred(15, 13, 14, 4));

    const LineageBook::Tree expected{13, 14, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(book.TreeOf(15), expected);
    // A parent's record that is missing leaves its own parents unknown.
    LineageBook partial;
    partial.Add(Bred(20, 21, 22, 2));
    partial.Add(Bred(22, 23, 24, 2));
    const LineageBook::Tree known{21, 22, 0, 0, 23, 24, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(partial.TreeOf(20), known);
    EXPECT_EQ(partial.TreeOf(99), LineageBook::Tree{});
    // A hatched bug has no tree at all.
    EXPECT_EQ(book.TreeOf(1), LineageBook::Tree{});
}

TEST(LineageBookTest, GrandchildKeepsItsDeadGrandparents) {
    LineageBook book;
    book.Add(Hatched(1));
    book.Add(Hatched(2));
    book.Add(Hatched(3));
    book.Add(Bred(4, 1, 2, 2));
    book.Add(Bred(5, 4, 3, 3));
    book.MarkDead(1);
    book.MarkDead(2);
    book.Prune();

    const LineageBook::Tree tree = book.TreeOf(5);
    EXPECT_EQ(tree[0], 4u);
    EXPECT_EQ(tree[1], 3u);
    EXPECT_EQ(tree[2], 1u);
    EXPECT_EQ(tree[3], 2u);
    ASSERT_NE(book.Find(1), nullptr);
    ASSERT_NE(book.Find(2), nullptr);
    EXPECT_FALSE(book.Find(1)->alive);
    EXPECT_TRUE(book.Find(4)->alive);
}

TEST(LineageBookTest, AncestorIsKeptThreeGenerationsBackAndDroppedAtTheFourth) {
    // The founder's line: each generation its newest descendant breeds with a fresh hatched
    // partner, and every bug but the newest child dies.
    for (int generations = 1; generations <= 5; ++generations) {
        SCOPED_TRACE(generations);
        LineageBook book;
        book.Add(Hatched(1));
        LineageId newest = 1;
        LineageId next = 2;
        for (int g = 0; g < generations; ++g) {
            const LineageId partner = next++;
            book.Add(Hatched(partner));
            const LineageId child = next++;
            book.Add(Bred(child, newest, partner, g + 2));
            book.MarkDead(newest);
            book.MarkDead(partner);
            newest = child;
        }
        book.Prune();
        EXPECT_EQ(book.Find(1) != nullptr, generations <= 3);
        // The living bug and its ancestors within reach: itself, then 2, 4, 6 records.
        const std::size_t expected = 1 + 2 * static_cast<std::size_t>(std::min(generations, 3));
        EXPECT_EQ(book.Count(), expected);
    }
}

TEST_F(LineFixture, KeepsExactlyWhatTheLivingReachInThreeSteps) {
    BreedLine(10);
    // Living: the last two. Through parentA each step goes two ids back, so three steps reach
    // six ids behind the older living bug.
    const LineageId oldestKept = next_ - 2 - 6;
    for (LineageId id = 1; id < next_; ++id) {
        EXPECT_EQ(book_.Find(id) != nullptr, id >= oldestKept) << id;
    }
    for (const LineageId id : book_.TreeOf(next_ - 1)) {
        if (id != 0) {
            EXPECT_NE(book_.Find(id), nullptr) << id;
        }
    }
}

TEST_F(LineFixture, BookStaysFlatOverManyGenerations) {
    BreedLine(50);
    const std::size_t after50 = book_.Count();
    for (int g = 0; g < 500; ++g) {
        const LineageId a = next_ - 2;
        book_.Add(Bred(next_, a, next_ - 1, g));
        book_.MarkDead(a);
        book_.Prune();
        ++next_;
    }
    EXPECT_EQ(book_.Count(), after50);
    EXPECT_LE(book_.Count(), 2u + 14u);
}

TEST(LineageBookTest, DeadBugWithoutLivingDescendantsIsDroppedAndEverythingGoesAtTheEnd) {
    LineageBook book;
    book.Add(Hatched(1));
    book.Add(Hatched(2));
    book.Add(Bred(3, 1, 2, 2));
    book.MarkDead(1);
    book.Prune();
    EXPECT_NE(book.Find(1), nullptr);

    book.MarkDead(3);
    book.Prune();
    EXPECT_EQ(book.Find(1), nullptr);
    EXPECT_EQ(book.Find(3), nullptr);
    EXPECT_NE(book.Find(2), nullptr);

    // Marking an unknown bug or pruning without a death changes nothing.
    book.MarkDead(77);
    book.Prune();
    EXPECT_EQ(book.Count(), 1u);
    book.MarkDead(2);
    book.Prune();
    EXPECT_EQ(book.Count(), 0u);
}

TEST(LineageBookTest, IdZeroIsNeverABug) {
    LineageBook book;
    book.Add(Hatched(0));
    EXPECT_EQ(book.Count(), 0u);
    EXPECT_EQ(book.Find(0), nullptr);
}

TEST(BitOriginTest, TopCutBitsComeFromTheBugDroppedOnto) {
    struct Case {
        int cut;
        int bit;
        BitOrigin origin;
    };
    // 33 bits: the top `cut` of them, 33 - cut and up, come from parent A.
    const Case cases[] = {
        {0, 32, BitOrigin::kParentB},  {0, 0, BitOrigin::kParentB},  {33, 0, BitOrigin::kParentA},
        {33, 32, BitOrigin::kParentA}, {5, 28, BitOrigin::kParentA}, {5, 27, BitOrigin::kParentB},
        {1, 32, BitOrigin::kParentA},  {1, 31, BitOrigin::kParentB},
    };
    for (const Case& c : cases) {
        LineageRecord record = Bred(9, 1, 2, 2);
        record.genomeBitCount = 33;
        record.cut = c.cut;
        EXPECT_EQ(OriginOfBit(record, c.bit), c.origin) << c.cut << " " << c.bit;
    }
    LineageRecord hatched = Hatched(3);
    hatched.genomeBitCount = 33;
    EXPECT_EQ(OriginOfBit(hatched, 32), BitOrigin::kDrawn);
}

}  // namespace

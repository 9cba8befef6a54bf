/*
 * Checks a list of collision circles: how it stores them and when two lists overlap. The geometric
 * cases use One to build single-circle lists, while the other tests fill a list past its inline
 * capacity so that the later circles are read and compared too. Overlap is asked from both sides,
 * since the answer must not depend on which list is the caller.
 */
#include "scene/drom_collision_circle.h"

#include <gtest/gtest.h>

namespace {

DROM_COLLISIONCIRCLE One(float x, float y, float radius) {
    DROM_COLLISIONCIRCLE list;
    list.AddCircle(x, y, radius);
    return list;
}

}  // namespace

TEST(CollisionCircleList, KeepsCirclesInOrderPastTheInlineCapacity) {
    DROM_COLLISIONCIRCLE list;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list.AddCircle(static_cast<float>(i), 2.0f * static_cast<float>(i), 1.0f), i);
    }
    ASSERT_EQ(list.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list.At(i).x, static_cast<float>(i));
        EXPECT_EQ(list.At(i).y, 2.0f * static_cast<float>(i));
    }
    // Out of range reads give an empty circle instead of garbage.
    EXPECT_EQ(list.At(7).radius, 0.0f);
    EXPECT_EQ(list.At(-1).radius, 0.0f);

    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.AddCircle(5.0f, 6.0f, 7.0f), 0);
    EXPECT_EQ(list.At(0).x, 5.0f);
    EXPECT_EQ(list.At(1).radius, 0.0f) << "cleared circles must not come back";
}

// Touching counts as overlap. Against the bug's radius of 15, a circle of radius 15 still touches
// at distance 30 but not at 30.01. The diagonal case has 81 + 144 = 225, exactly 15 squared, and a
// point of radius 0 there still touches.
TEST(CollisionCircleList, OverlapIsDistanceAgainstSumOfRadii) {
    struct Case {
        const char* what;
        float otherX;
        float otherY;
        float otherRadius;
        bool overlap;
    };
    const Case cases[] = {
        {"touching at 30", 130.0f, 100.0f, 15.0f, true},
        {"apart at 30.01", 130.01f, 100.0f, 15.0f, false},
        {"diagonal touching (9, 12, 15)", 109.0f, 112.0f, 0.0f, true},
        {"diagonal just apart", 109.0f, 112.01f, 0.0f, false},
        {"concentric", 100.0f, 100.0f, 1.0f, true},
        {"cursor at 17", 117.0f, 100.0f, 2.0f, true},
        {"cursor at 17.5", 117.5f, 100.0f, 2.0f, false},
    };
    const DROM_COLLISIONCIRCLE bug = One(100.0f, 100.0f, 15.0f);
    for (const Case& c : cases) {
        const DROM_COLLISIONCIRCLE other = One(c.otherX, c.otherY, c.otherRadius);
        EXPECT_EQ(bug.CirclesOverlap(&other), c.overlap) << c.what;
        EXPECT_EQ(other.CirclesOverlap(&bug), c.overlap) << c.what << " (reversed)";
    }
}

TEST(CollisionCircleList, AnyPairCountsAndEmptyOrNullNeverOverlaps) {
    DROM_COLLISIONCIRCLE many;
    for (int i = 0; i < 6; ++i) {
        many.AddCircle(1000.0f * static_cast<float>(i), 0.0f, 1.0f);
    }
    // Only the last circle, kept beyond the inline ones, reaches the other list.
    const DROM_COLLISIONCIRCLE far = One(5001.0f, 0.0f, 0.5f);
    // The circle at x = 5000 is 1 away from far, within the radii's sum of 1.5; the next nearest
    // is 1001 away.
    EXPECT_TRUE(many.CirclesOverlap(&far));
    EXPECT_TRUE(far.CirclesOverlap(&many));

    const DROM_COLLISIONCIRCLE empty;
    EXPECT_FALSE(many.CirclesOverlap(&empty));
    EXPECT_FALSE(empty.CirclesOverlap(&many));
    EXPECT_FALSE(many.CirclesOverlap(nullptr));
}

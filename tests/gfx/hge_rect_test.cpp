/*
 * Checks that a rectangle keeps its corners and its clean flag apart, and that the overlap test
 * looks at the corners alone. Set stores four corners and drops the flag, Clear raises the flag
 * again, and Intersect compares two rectangles without changing the result when they trade places.
 */
#include "gfx/hge_rect.h"

#include <gtest/gtest.h>

TEST(HgeRect, NewRectangleIsCleanAtTheOrigin) {
    const hgeRect r;
    EXPECT_TRUE(r.clean);
    EXPECT_EQ(r.x1, 0.0f);
    EXPECT_EQ(r.y1, 0.0f);
    EXPECT_EQ(r.x2, 0.0f);
    EXPECT_EQ(r.y2, 0.0f);
}

TEST(HgeRect, SetStoresCornersAndClearKeepsThem) {
    hgeRect r;
    r.Set(1.5f, 2.0f, 30.0f, 40.25f);
    EXPECT_FALSE(r.clean);
    EXPECT_EQ(r.x1, 1.5f);
    EXPECT_EQ(r.y1, 2.0f);
    EXPECT_EQ(r.x2, 30.0f);
    EXPECT_EQ(r.y2, 40.25f);

    r.Clear();
    EXPECT_TRUE(r.clean);
    EXPECT_EQ(r.x1, 1.5f);
    EXPECT_EQ(r.y2, 40.25f);
}

TEST(HgeRect, IntersectIsStrictAndSymmetric) {
    struct Case {
        const char* what;
        float a[4];
        float b[4];
        bool expected;
    };
    // An overlap needs some extent on both axes. Edges at 10 and 10 leave none, so the shared-edge
    // rows are false, while 10 against 9.5 leaves half a unit each way and counts.
    const Case cases[] = {
        {"shared vertical edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false},
        {"shared horizontal edge", {0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {"touching corners", {0, 0, 10, 10}, {10, 10, 20, 20}, false},
        {"half-pixel overlap", {0, 0, 10, 10}, {9.5f, 9.5f, 20, 20}, true},
        {"identical", {3, 4, 8, 9}, {3, 4, 8, 9}, true},
        {"one inside the other", {0, 0, 100, 100}, {40, 40, 50, 50}, true},
        {"apart on x only", {0, 0, 10, 10}, {11, 2, 15, 8}, false},
        {"apart on y only", {0, 0, 10, 10}, {2, -8, 8, -1}, false},
        {"overlap on x, apart on y", {0, 0, 10, 10}, {5, 20, 15, 30}, false},
        {"negative coordinates", {-20, -20, -5, -5}, {-6, -6, 0, 0}, true},
    };
    for (const Case& c : cases) {
        hgeRect a;
        hgeRect b;
        a.Set(c.a[0], c.a[1], c.a[2], c.a[3]);
        b.Set(c.b[0], c.b[1], c.b[2], c.b[3]);
        EXPECT_EQ(a.Intersect(&b), c.expected) << c.what;
        // The swapped call catches a comparison that is strict on one side only.
        EXPECT_EQ(b.Intersect(&a), c.expected) << c.what << " (swapped)";
    }
}

TEST(HgeRect, IntersectIgnoresTheCleanFlag) {
    hgeRect a;
    hgeRect b;
    a.Set(0, 0, 10, 10);
    b.Set(5, 5, 15, 15);
    // Clearing leaves 0..10 and 5..15 in place, so the common part from 5 to 10 must still be
    // found.
    a.Clear();
    b.Clear();
    EXPECT_TRUE(a.Intersect(&b));

    // A rectangle that was never set is the point (0, 0): inside a rectangle around the
    // origin, on nothing that merely touches it.
    const hgeRect unset;
    hgeRect around;
    around.Set(-1, -1, 1, 1);
    EXPECT_TRUE(unset.Intersect(&around));
    hgeRect touching;
    touching.Set(0, 0, 5, 5);
    EXPECT_FALSE(unset.Intersect(&touching));
}

TEST(HgeRect, IntersectWithNothingIsFalse) {
    hgeRect r;
    r.Set(0, 0, 10, 10);
    EXPECT_FALSE(r.Intersect(nullptr));
}

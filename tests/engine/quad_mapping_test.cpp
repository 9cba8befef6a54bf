// How a quad's corners become frame pixels and texels: the bounds a quad may touch are
// clipped to the frame, and the map sends pixel centres to the right texels.
#include "engine/quad_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Corners from (x0, y0) to (x1, y1), texture coordinates u0..u1, v0..v1.
hgeQuad Quad(float x0, float y0, float x1, float y1, float u0 = 0.0f, float u1 = 1.0f,
             float v0 = 0.0f, float v1 = 1.0f) {
    hgeQuad quad;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].tx = us[i];
        quad.v[i].ty = vs[i];
    }
    return quad;
}

// The texel (relative to texX, texY) under the centre of frame pixel (x, y).
std::pair<double, double> TexelAt(const QuadMapping& m, int x, int y) {
    const double lx = x - m.left + 0.5;
    const double ly = y - m.top + 0.5;
    return {m.a * lx + m.b * ly + m.c, m.d * lx + m.e * ly + m.f};
}

}  // namespace

TEST(QuadMapping, BoundsAreThePixelsWhoseCentresTheQuadCoversClippedToTheFrame) {
    struct Case {
        const char* name;
        hgeQuad quad;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"whole pixels", Quad(10, 20, 30, 60), 10, 20, 30, 60},
        {"half pixels", Quad(10.5f, 20.5f, 30.5f, 60.5f), 10, 20, 30, 60},
        {"just past half", Quad(10.6f, 20.4f, 30.4f, 60.6f), 11, 20, 30, 61},
        {"over the top-left corner", Quad(-50, -50, 5, 5), 0, 0, 5, 5},
        {"over the bottom-right corner", Quad(950, 950, 1e5f, 1e5f), 950, 950, 960, 960},
        {"far larger than the frame", Quad(-1e5f, -1e5f, 1e5f, 1e5f), 0, 0, 960, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadMapping m;
        ASSERT_EQ(QuadMapping::Map(c.quad, 32, 32, 960, 960, m), QuadMapping::Shape::Mapped);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
        EXPECT_EQ(m.right, c.right);
        EXPECT_EQ(m.bottom, c.bottom);
        EXPECT_TRUE(m.upright);
    }
}

TEST(QuadMapping, NothingToDrawOrNothingSimpleIsToldApart) {
    struct Case {
        const char* name;
        hgeQuad quad;
        QuadMapping::Shape shape;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    hgeQuad kite = Quad(10, 10, 50, 50);
    kite.v[2].x = 80.0f;  // no longer a parallelogram
    hgeQuad flat = Quad(10, 10, 50, 10);
    hgeQuad broken = Quad(10, 10, 50, 50);
    broken.v[1].y = nan;
    const Case cases[] = {
        {"left of the frame", Quad(-100, 10, -1, 50), QuadMapping::Shape::Empty},
        {"below the frame", Quad(10, 960, 50, 990), QuadMapping::Shape::Empty},
        {"no height", flat, QuadMapping::Shape::Empty},
        {"between pixel centres", Quad(10.6f, 10, 11.4f, 50), QuadMapping::Shape::Empty},
        {"not a number", broken, QuadMapping::Shape::Empty},
        {"a kite", kite, QuadMapping::Shape::General},
        {"no texels wide", Quad(10, 10, 50, 50, 0.5f, 0.5f), QuadMapping::Shape::General},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadMapping m;
        EXPECT_EQ(QuadMapping::Map(c.quad, 32, 32, 960, 960, m), c.shape);
    }
}

TEST(QuadMapping, PixelCentresLandOnTheTexelsTheyShow) {
    // Frame 2 of a strip of 46-pixel frames, drawn twice as large and mirrored.
    QuadMapping m;
    const hgeQuad quad = Quad(100, 200, 192, 292, 3.0f / 8.0f, 2.0f / 8.0f, 0.0f, 1.0f);
    ASSERT_EQ(QuadMapping::Map(quad, 368, 46, 960, 960, m), QuadMapping::Shape::Mapped);
    EXPECT_EQ(m.texX, 92);
    EXPECT_EQ(m.texWidth, 46);
    EXPECT_EQ(m.texHeight, 46);
    EXPECT_FALSE(m.unscaled);
    const auto [u0, v0] = TexelAt(m, 100, 200);  // top-left pixel: the frame's right column
    EXPECT_NEAR(u0, 45.75, 1e-9);
    EXPECT_NEAR(v0, 0.25, 1e-9);
    const auto [u1, v1] = TexelAt(m, 191, 291);  // bottom-right pixel: its left column
    EXPECT_NEAR(u1, 0.25, 1e-9);
    EXPECT_NEAR(v1, 45.75, 1e-9);

    // A quarter turn: the frame's x runs down the texture's y.
    hgeQuad turned;
    const float xs[4] = {20, 20, 10, 10};
    const float ys[4] = {10, 20, 20, 10};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        turned.v[i].x = xs[i];
        turned.v[i].y = ys[i];
        turned.v[i].tx = us[i];
        turned.v[i].ty = vs[i];
    }
    ASSERT_EQ(QuadMapping::Map(turned, 10, 10, 960, 960, m), QuadMapping::Shape::Mapped);
    EXPECT_FALSE(m.upright);
    const auto [u2, v2] = TexelAt(m, 19, 10);  // the texture's top-left corner
    EXPECT_NEAR(u2, 0.5, 1e-9);
    EXPECT_NEAR(v2, 0.5, 1e-9);
    const auto [u3, v3] = TexelAt(m, 10, 19);  // its bottom-right corner
    EXPECT_NEAR(u3, 9.5, 1e-9);
    EXPECT_NEAR(v3, 9.5, 1e-9);
}

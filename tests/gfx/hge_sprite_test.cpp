/*
 * Drives sprites through the engine fixture and reads back the single quad that each one keeps.
 * The constructor and SetTextureRect fill its texture coordinates, SetFlip rearranges them, and
 * the colour and blend setters write the remaining fields. Render works out the corner positions
 * around the hot spot and submits that same quad, which the fixture records and TakeQuads hands
 * back. A sprite also holds a reference on the engine, so the last test takes care over the order
 * in which references are released.
 */
#include "gfx/hge_sprite.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>

#include "tests/gfx/headless_gfx_test.h"

namespace {

// Serves both as a texture coordinate and as a screen corner, depending on the table it stands in.
struct Point {
    float x;
    float y;
};

// The expected points follow vertex order: top left, top right, bottom right, bottom left for an
// unmirrored sprite. Taking the array by reference fixes its length at four, so a shorter or
// longer array variable does not compile.
void ExpectTexture(const hgeQuad& q, const Point (&expected)[4], const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.v[i].tx, expected[i].x) << what << ", vertex " << i;
        EXPECT_FLOAT_EQ(q.v[i].ty, expected[i].y) << what << ", vertex " << i;
    }
}

}  // namespace

using HgeSprite = HeadlessGfxTest;

TEST_F(HgeSprite, ConstructionCutsTheRectangleOutOfTheTexture) {
    const HTEXTURE texture = MakeTexture("sheet.png", 256, 256);
    hgeSprite sprite(texture, 64, 0, 32, 16);

    const hgeQuad& q = sprite.GetQuad();
    // Texture coordinates are pixels divided by the sheet size: 64 / 256 = 0.25 on the left, (64 +
    // 32) / 256 = 0.375 on the right, and 16 / 256 = 0.0625 at the bottom.
    ExpectTexture(q, {{0.25f, 0.0f}, {0.375f, 0.0f}, {0.375f, 0.0625f}, {0.25f, 0.0625f}},
                  "256 x 256 sheet");
    for (const hgeVertex& v : q.v) {
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.col, 0xFFFFFFFFu);
    }
    EXPECT_EQ(q.tex, texture);
    EXPECT_EQ(q.blend, 2);
    EXPECT_EQ(sprite.GetTexture(), texture);
    EXPECT_EQ(sprite.GetWidth(), 32.0f);
    EXPECT_EQ(sprite.GetHeight(), 16.0f);
    // Starting from -1 proves that GetHotSpot writes both values; a start of 0 would pass even if
    // it wrote nothing.
    float hx = -1;
    float hy = -1;
    sprite.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 0.0f);
    EXPECT_EQ(hy, 0.0f);
}

TEST_F(HgeSprite, WithoutTextureCoordinatesArePixelsAndItIsStillDrawn) {
    hgeSprite sprite(0, 3, 4, 10, 20);
    ExpectTexture(sprite.GetQuad(), {{3, 4}, {13, 4}, {13, 24}, {3, 24}}, "no texture");

    sprite.Render(0, 0, 0);
    const std::vector<hgeQuad> quads = TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tex, 0u);
}

TEST_F(HgeSprite, TextureTheEngineDoesNotKnowCountsAsOnePixel) {
    // No size to divide by: the coordinates stay finite pixel values instead of infinities.
    hgeSprite sprite(987654, 3, 4, 10, 20);
    ExpectTexture(sprite.GetQuad(), {{3, 4}, {13, 4}, {13, 24}, {3, 24}}, "unknown texture");
    EXPECT_EQ(sprite.GetTexture(), 987654u);
}

TEST_F(HgeSprite, RenderPlacesTheCornersAroundTheHotSpot) {
    struct Case {
        const char* what;
        float hotX, hotY, rot, hscale, vscale;
        Point corners[4];
    };
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    // Each corner is its offset from the hot spot, scaled, turned and then moved to (100, 50).
    // Unscaled, the left edge is 100 - 16 = 84 and the right one 84 + 32 = 116. At scale 2 the hot
    // spot offset doubles too, so the left edge becomes 100 - 32 = 68. In the quarter turn the
    // offset (32, 0) becomes (0, 32), which lands on (100, 82).
    const Case cases[] = {
        {"unscaled", 16, 8, 0, 1, 0, {{84, 42}, {116, 42}, {116, 58}, {84, 58}}},
        {"vertical scale 0 follows the horizontal",
         16,
         8,
         0,
         2,
         0,
         {{68, 34}, {132, 34}, {132, 66}, {68, 66}}},
        {"only the width doubles", 16, 8, 0, 2, 1, {{68, 42}, {132, 42}, {132, 58}, {68, 58}}},
        {"negative scale mirrors about the hot spot",
         0,
         0,
         0,
         -1,
         1,
         {{100, 50}, {68, 50}, {68, 66}, {100, 66}}},
        // Clockwise on screen: the top edge now hangs straight down from the drawing position.
        {"quarter turn", 0, 0, kQuarter, 1, 0, {{100, 50}, {100, 82}, {84, 82}, {84, 50}}},
        {"half turn about the centre",
         16,
         8,
         std::numbers::pi_v<float>,
         1,
         0,
         {{116, 58}, {84, 58}, {84, 42}, {116, 42}}},
    };
    for (const Case& c : cases) {
        // Without a texture the 32 x 16 size is taken as given, so only the arguments of Render
        // shape the corners.
        hgeSprite sprite(0, 0, 0, 32, 16);
        sprite.SetHotSpot(c.hotX, c.hotY);
        sprite.Render(100, 50, c.rot, c.hscale, c.vscale);
        const hgeQuad& q = sprite.GetQuad();
        for (int i = 0; i < 4; ++i) {
            // The float value of pi is rounded, so its sine and cosine miss 0 and 1 slightly and
            // the turned corners need a tolerance.
            EXPECT_NEAR(q.v[i].x, c.corners[i].x, 1e-4) << c.what << ", vertex " << i;
            EXPECT_NEAR(q.v[i].y, c.corners[i].y, 1e-4) << c.what << ", vertex " << i;
        }
    }
}

TEST_F(HgeSprite, RenderSubmitsExactlyTheStoredQuadOnce) {
    const HTEXTURE texture = MakeTexture("sheet.png", 64, 64);
    hgeSprite sprite(texture, 0, 0, 16, 16);
    sprite.SetColor(0x80FF0000);
    // The single corner has to come second, because colouring all corners afterwards would
    // overwrite it.
    sprite.SetColor(0xFF00FF00, 3);
    sprite.SetBlendMode(5);
    sprite.SetFlip(true, false);
    // Dropping what was recorded so far makes the count below cover Render alone.
    calls_.clear();

    sprite.Render(10, 20, 0.3f, 1.5f);
    ASSERT_EQ(calls_.size(), 1u);
    const std::vector<hgeQuad> quads = TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    const hgeQuad& sent = quads[0];
    const hgeQuad& kept = sprite.GetQuad();
    EXPECT_EQ(sent.tex, texture);
    EXPECT_EQ(sent.blend, 5);
    for (int i = 0; i < 4; ++i) {
        // Compared exactly on purpose: the submitted vertices are the stored ones, so even an
        // awkward angle such as 0.3 leaves no rounding difference between them.
        EXPECT_EQ(sent.v[i].x, kept.v[i].x);
        EXPECT_EQ(sent.v[i].y, kept.v[i].y);
        EXPECT_EQ(sent.v[i].z, 0.5f);
        EXPECT_EQ(sent.v[i].col, i == 3 ? 0xFF00FF00u : 0x80FF0000u);
        EXPECT_EQ(sent.v[i].tx, kept.v[i].tx);
        EXPECT_EQ(sent.v[i].ty, kept.v[i].ty);
    }
}

TEST_F(HgeSprite, FlipMirrorsTextureCoordinatesAndFollowsTheRequestedState) {
    // Unmirrored corners of the rectangle (1, 2, 3, 4) on a sprite without texture.
    const Point tl{1, 2}, tr{4, 2}, br{4, 6}, bl{1, 6};
    struct Case {
        const char* what;
        // The arguments of successive SetFlip calls, horizontal first and vertical second.
        std::vector<std::pair<bool, bool>> calls;
        Point expected[4];
    };
    // SetFlip names the wanted state and is not a toggle, so asking for the same mirroring twice
    // must not undo it. A horizontal flip swaps left with right inside each row, a vertical one
    // swaps the rows, and both together put the bottom right corner first.
    const Case cases[] = {
        {"none", {}, {tl, tr, br, bl}},
        {"horizontal", {{true, false}}, {tr, tl, bl, br}},
        {"horizontal twice mirrors once", {{true, false}, {true, false}}, {tr, tl, bl, br}},
        {"horizontal and back", {{true, false}, {false, false}}, {tl, tr, br, bl}},
        {"vertical", {{false, true}}, {bl, br, tr, tl}},
        {"both", {{true, true}}, {br, bl, tl, tr}},
        {"both, then horizontal only", {{true, true}, {true, false}}, {tr, tl, bl, br}},
        {"current state changes nothing", {{false, false}}, {tl, tr, br, bl}},
    };
    for (const Case& c : cases) {
        hgeSprite sprite(0, 1, 2, 3, 4);
        // On a 3 x 4 sprite the point (1, 1) is off centre. Mirroring it would give 2 across or 3
        // down, so a hot spot that moved with the picture would show.
        sprite.SetHotSpot(1, 1);
        for (const auto& [fx, fy] : c.calls) {
            sprite.SetFlip(fx, fy);
        }
        ExpectTexture(sprite.GetQuad(), c.expected, c.what);
        float hx = 0;
        float hy = 0;
        sprite.GetHotSpot(&hx, &hy);
        EXPECT_EQ(hx, 1.0f) << c.what;
        EXPECT_EQ(hy, 1.0f) << c.what;
    }
}

TEST_F(HgeSprite, SetTextureRectKeepsMirroringAndHotSpot) {
    const HTEXTURE texture = MakeTexture("sheet.png", 256, 256);
    hgeSprite sprite(texture, 0, 0, 32, 32);
    sprite.SetHotSpot(5, 6);
    sprite.SetFlip(true, true);

    // The plain edges are 64 / 256 = 0.25, 128 / 256 = 0.5, 128 / 256 = 0.5 and 160 / 256 = 0.625.
    // With both flips still in force, the first vertex gets the bottom right pair (0.5, 0.625).
    sprite.SetTextureRect(64, 128, 64, 32);
    EXPECT_EQ(sprite.GetWidth(), 64.0f);
    EXPECT_EQ(sprite.GetHeight(), 32.0f);
    ExpectTexture(sprite.GetQuad(), {{0.5f, 0.625f}, {0.25f, 0.625f}, {0.25f, 0.5f}, {0.5f, 0.5f}},
                  "new rectangle, still mirrored both ways");
    float hx = 0;
    float hy = 0;
    sprite.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 5.0f);
    EXPECT_EQ(hy, 6.0f);

    // The mirroring is still the sprite's state: undoing it gives the plain new rectangle.
    sprite.SetFlip(false, false);
    ExpectTexture(sprite.GetQuad(), {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.625f}, {0.25f, 0.625f}},
                  "new rectangle, unmirrored");
}

TEST_F(HgeSprite, ColoursOneCornerOrAllAndIgnoresUnknownCorners) {
    hgeSprite sprite(0, 0, 0, 8, 8);
    sprite.SetColor(0xFF102030);
    sprite.SetColor(0x80FFFFFF, 2);
    EXPECT_EQ(sprite.GetColor(), 0xFF102030u);
    EXPECT_EQ(sprite.GetColor(0), 0xFF102030u);
    EXPECT_EQ(sprite.GetColor(1), 0xFF102030u);
    EXPECT_EQ(sprite.GetColor(2), 0x80FFFFFFu);
    EXPECT_EQ(sprite.GetColor(3), 0xFF102030u);

    // A write to an unknown corner is dropped, and reading that corner gives 0 instead of the
    // colour just passed. The real corners are read again afterwards to show that nothing spilled
    // into them.
    for (int bad : {4, 5, -2, 1000, -1000}) {
        sprite.SetColor(0x12345678, bad);
        EXPECT_EQ(sprite.GetColor(bad), 0u) << bad;
    }
    EXPECT_EQ(sprite.GetColor(0), 0xFF102030u);
    EXPECT_EQ(sprite.GetColor(2), 0x80FFFFFFu);
}

TEST_F(HgeSprite, BoundingBoxIsUnscaledAndUnrotated) {
    struct Case {
        float x, y, hotX, hotY, w, h;
        float expected[4];
    };
    // The box starts at the position minus the hot spot and extends by the plain size: -3 - 0.5 =
    // -3.5 on the left, and -3.5 + 1 = -2.5 on the right.
    const Case cases[] = {
        {10, 10, 10, 10, 20, 20, {0, 0, 20, 20}},
        {0, 0, 0, 0, 5, 7, {0, 0, 5, 7}},
        {100, 50, 16, 8, 32, 16, {84, 42, 116, 58}},
        {-3, 2, 0.5f, 0.25f, 1, 1, {-3.5f, 1.75f, -2.5f, 2.75f}},
    };
    for (const Case& c : cases) {
        hgeSprite sprite(0, 0, 0, c.w, c.h);
        sprite.SetHotSpot(c.hotX, c.hotY);
        sprite.Render(c.x, c.y, 1.0f, 3.0f);  // drawn turned and scaled; the box ignores both
        hgeRect rect;
        // The caller's own rectangle is filled and its address returned, so the call can be used
        // inside an expression; a null pointer comes straight back as null.
        EXPECT_EQ(sprite.GetBoundingBox(c.x, c.y, &rect), &rect);
        EXPECT_FALSE(rect.clean);
        EXPECT_FLOAT_EQ(rect.x1, c.expected[0]);
        EXPECT_FLOAT_EQ(rect.y1, c.expected[1]);
        EXPECT_FLOAT_EQ(rect.x2, c.expected[2]);
        EXPECT_FLOAT_EQ(rect.y2, c.expected[3]);
    }
    hgeSprite sprite(0, 0, 0, 1, 1);
    EXPECT_EQ(sprite.GetBoundingBox(0, 0, nullptr), nullptr);
}

TEST_F(HgeSprite, HoldsTheEngineWhileItLivesAndLetsGoAfter) {
    const HTEXTURE texture = MakeTexture("sheet.png", 32, 16);
    hge_->Gfx_SetRecorder(nullptr);
    // Kept on the heap so that the test can end the sprite's life at a chosen moment.
    auto sprite = std::make_unique<hgeSprite>(texture, 0, 0, 8, 8);

    // Give up the test's own reference: the sprite alone keeps the engine, textures and all.
    hge_->Release();
    // While the sprite lives, this yields another reference to the same engine, as the surviving
    // texture width shows. The Release that follows must balance it, or the engine would outlive
    // the sprite and the final check would fail.
    hge_ = hgeCreate(HGE_VERSION);
    EXPECT_EQ(hge_->Texture_GetWidth(texture), 32);
    hge_->Release();

    // With the sprite gone, nobody holds the engine: the next one starts empty.
    sprite.reset();
    hge_ = hgeCreate(HGE_VERSION);
    // The old handle means nothing to a fresh engine, which reports a width of 0 for it.
    EXPECT_EQ(hge_->Texture_GetWidth(texture), 0);
}

// A rectangle reaching past its texture is held to it, so no draw takes pixels the picture
// does not have and a damaged description cannot make a huge quad.
TEST_F(HgeSprite, RectangleIsClippedToItsTexture) {
    const HTEXTURE texture = MakeTexture("clip.png", 64, 32);
    struct Case {
        const char* what;
        float x, y, w, h;                         // as asked
        float width, height, tx1, ty1, tx2, ty2;  // as drawn
    };
    // Both ends of the rectangle are held to the texture, and the size is what remains between
    // them. From -10 to 10 leaves 0 to 10, so the width is 10 and not 20. A rectangle starting at
    // 100 has both ends held to the far edge, which gives size 0 and coordinates of 1.
    const Case cases[] = {
        {"inside", 16, 8, 32, 16, 32, 16, 0.25f, 0.25f, 0.75f, 0.75f},
        {"whole texture", 0, 0, 64, 32, 64, 32, 0, 0, 1, 1},
        {"past the right and bottom", 32, 16, 20000, 20000, 32, 16, 0.5f, 0.5f, 1, 1},
        {"starting before the texture", -10, -10, 20, 20, 10, 10, 0, 0, 10 / 64.0f, 10 / 32.0f},
        {"wholly outside", 100, 100, 10, 10, 0, 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        hgeSprite sprite(texture, c.x, c.y, c.w, c.h);
        // Starts with a different rectangle, so that SetTextureRect is held to the same clipping
        // as the constructor.
        hgeSprite reset(texture, 0, 0, 1, 1);
        reset.SetTextureRect(c.x, c.y, c.w, c.h);
        for (const hgeSprite* s : {&sprite, &reset}) {
            EXPECT_FLOAT_EQ(s->GetWidth(), c.width) << c.what;
            EXPECT_FLOAT_EQ(s->GetHeight(), c.height) << c.what;
            ExpectTexture(s->GetQuad(),
                          {{c.tx1, c.ty1}, {c.tx2, c.ty1}, {c.tx2, c.ty2}, {c.tx1, c.ty2}}, c.what);
        }
    }
    // Without a texture there is nothing to clip to: the numbers stay as given.
    hgeSprite untextured(0, 0, 0, 20000, 20000);
    EXPECT_EQ(untextured.GetWidth(), 20000.0f);
}

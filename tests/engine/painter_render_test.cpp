// Drawing that both painters must get right: flipped and turned sprites, quads far larger than
// the frame, many tints of one texture, and primitives of the two paths mixed in one frame.
// These run once with pixman and once with SDL's software renderer (see CMakeLists.txt); the
// last tests put the two painters side by side.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "tests/engine/headless_engine_fixture.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// A 16x16 picture in quarters: red top-left, green top-right, blue bottom-left, white
// bottom-right.
void WriteQuadrants(const std::string& path) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t argb = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
            for (int shift : {16, 8, 0, 24}) {
                rgba.push_back(static_cast<unsigned char>(argb >> shift));
            }
        }
    }
    ASSERT_NE(stbi_write_png(path.c_str(), 16, 16, 4, rgba.data(), 64), 0);
}

// A quad centred on (cx, cy), `half` pixels to each side, turned by `angle`, showing the
// texture's u0..u1 and v0..v1.
hgeQuad Sprite(HTEXTURE tex, float cx, float cy, float half, float angle, float u0, float u1,
               float v0, float v1, std::uint32_t colour = kWhite) {
    hgeQuad quad;
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = cx + corners[i][0] * c - corners[i][1] * s;
        quad.v[i].y = cy + corners[i][0] * s + corners[i][1] * c;
        quad.v[i].col = colour;
        quad.v[i].tx = us[i];
        quad.v[i].ty = vs[i];
    }
    quad.tex = tex;
    quad.blend = HGE_BLEND_DEFAULT;
    return quad;
}

}  // namespace

// Where each quarter of the picture lands when the sprite is mirrored or turned.
TEST_F(HeadlessEngineTest, FlippedAndTurnedSpritesShowTheirQuartersInPlace) {
    WriteQuadrants((scratch / "quarters.png").string());
    hge->System_SetState(HGE_STATE_TEXTURE_FILTER, false);
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "quarters.png").c_str());
    ASSERT_NE(tex, 0u);
    struct Case {
        const char* name;
        float angle;
        bool flipX;
        bool flipY;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const float quarterTurn = 1.5707964f;
    const Case cases[] = {
        {"as it is", 0.0f, false, false, kRed, kGreen, kBlue, kWhite},
        {"mirrored left to right", 0.0f, true, false, kGreen, kRed, kWhite, kBlue},
        {"mirrored top to bottom", 0.0f, false, true, kBlue, kWhite, kRed, kGreen},
        {"a quarter turn clockwise", quarterTurn, false, false, kBlue, kRed, kWhite, kGreen},
        {"half a turn", 2 * quarterTurn, false, false, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        const hgeQuad quad =
            Sprite(tex, 200.0f, 200.0f, 40.0f, c.angle, c.flipX ? 1.0f : 0.0f,
                   c.flipX ? 0.0f : 1.0f, c.flipY ? 1.0f : 0.0f, c.flipY ? 0.0f : 1.0f);
        hge->Gfx_RenderQuad(&quad);
        hge->Gfx_EndScene();
        EXPECT_EQ(Pixel(180, 180), c.topLeft);
        EXPECT_EQ(Pixel(220, 180), c.topRight);
        EXPECT_EQ(Pixel(180, 220), c.bottomLeft);
        EXPECT_EQ(Pixel(220, 220), c.bottomRight);
        EXPECT_EQ(Pixel(155, 200), 0xFF000000u);  // nothing outside the sprite
        EXPECT_EQ(Pixel(245, 200), 0xFF000000u);
    }
}

// A glyph scaled far beyond the frame, or lying mostly outside it, costs no more than the
// frame and shows exactly its part that falls on the frame.
TEST_F(HeadlessEngineTest, QuadsReachingFarOutsideTheFrameDrawOnlyTheirVisiblePart) {
    WriteQuadrants((scratch / "quarters.png").string());
    hge->System_SetState(HGE_STATE_TEXTURE_FILTER, false);
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "quarters.png").c_str());
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    // Centred on the frame's top-left corner, 200,000 pixels wide: the frame sees the white
    // quarter only.
    const hgeQuad huge = Sprite(tex, 0.0f, 0.0f, 100000.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    hge->Gfx_RenderQuad(&huge);
    hge->Gfx_EndScene();
    for (const auto& [x, y] : {std::pair{0, 0}, {959, 0}, {0, 959}, {480, 480}, {959, 959}}) {
        EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
    }
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    // Half over the left edge: its right half shows, green above white.
    const hgeQuad edge = Sprite(tex, 0.0f, 300.0f, 50.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    hge->Gfx_RenderQuad(&edge);
    const hgeQuad gone = Sprite(tex, -500.0f, 300.0f, 50.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    hge->Gfx_RenderQuad(&gone);
    hge->Gfx_EndScene();
    EXPECT_EQ(Pixel(0, 270), kGreen);
    EXPECT_EQ(Pixel(49, 270), kGreen);
    EXPECT_EQ(Pixel(0, 330), kWhite);
    EXPECT_EQ(Pixel(50, 300), 0xFF000000u);
}

// One texture drawn in turn with many tints, as every bug shares the bug picture: each quad
// shows its own tint, however often the tint was seen before.
TEST_F(HeadlessEngineTest, EachQuadKeepsItsOwnTintAmongMany) {
    WritePng(scratch / "white.png", 4, 4, 0xFFFFFFFF);
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "white.png").c_str());
    struct Tint {
        std::uint32_t colour;
        std::uint32_t over;
        int r, g, b;
    };
    const Tint tints[] = {
        {0xFF204080, 0xFF000000, 0x20, 0x40, 0x80},
        {0xFF802040, 0xFF000000, 0x80, 0x20, 0x40},
        {0x8000FF00, 0xFFFFFFFF, 127, 255, 127},  // a coloured tint half transparent
        {0x80204080, 0xFF000000, 0x10, 0x20, 0x40},
        {0xFF204080, 0xFFFFFFFF, 0x20, 0x40, 0x80},  // seen before, now over white
    };
    for (int round = 0; round < 2; ++round) {
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        for (int i = 0; i < 5; ++i) {
            const float x = 50.0f + 60.0f * static_cast<float>(i);
            hgeQuad back = Sprite(0, x, 50.0f, 25.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, tints[i].over);
            hge->Gfx_RenderQuad(&back);
            const hgeQuad quad =
                Sprite(tex, x, 50.0f, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, tints[i].colour);
            hge->Gfx_RenderQuad(&quad);
        }
        hge->Gfx_EndScene();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", tint " << i);
            const std::uint32_t got = Pixel(50 + 60 * i, 50);
            EXPECT_NEAR(static_cast<int>((got >> 16) & 0xFF), tints[i].r, 2);
            EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), tints[i].g, 2);
            EXPECT_NEAR(static_cast<int>(got & 0xFF), tints[i].b, 2);
        }
    }
}

// A frame that draws what the last one drew, as the same list of texts does every frame, gives
// the same pixels, in any order; so does one drawn after the painter let go of the tinted
// texels it kept (more colours of a large picture than it keeps), and a quad whose texture
// was freed draws nothing however often it was drawn before.
TEST_F(HeadlessEngineTest, QuadsDrawnAgainGiveTheSamePixelsAsTheFirstTime) {
    WriteQuadrants((scratch / "quarters.png").string());
    WritePng(scratch / "large.png", 2048, 2048, 0xFFFFFFFF);
    hge->System_SetState(HGE_STATE_TEXTURE_FILTER, false);
    Initiate();
    const HTEXTURE quarters = hge->Texture_Load((scratch / "quarters.png").c_str());
    const HTEXTURE large = hge->Texture_Load((scratch / "large.png").c_str());
    ASSERT_NE(quarters, 0u);
    ASSERT_NE(large, 0u);
    std::vector<hgeQuad> quads = {
        // One texel to a pixel, plain and tinted, as glyphs are drawn; scaled; turned.
        Sprite(quarters, 100.0f, 100.0f, 8.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f),
        Sprite(quarters, 140.0f, 100.0f, 8.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0xFF8040C0),
        Sprite(quarters, 200.0f, 100.0f, 20.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0xFF40C080),
        Sprite(quarters, 260.0f, 100.0f, 16.0f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f),
    };
    // Five tints of four million texels each: more than the painter keeps at once.
    for (int i = 0; i < 5; ++i) {
        quads.push_back(Sprite(large, 60.0f + 60.0f * static_cast<float>(i), 300.0f, 20.0f, 0.0f,
                               0.0f, 1.0f, 0.0f, 1.0f, 0xFF000000u | (0x331177u * (i + 1))));
    }
    const auto draw = [&](const std::vector<hgeQuad>& list) {
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        for (const hgeQuad& quad : list) {
            hge->Gfx_RenderQuad(&quad);
        }
        hge->Gfx_EndScene();
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(hge->Gfx_ReadFrame(pixels, &width, &height));
        return pixels;
    };
    const std::vector<std::uint32_t> first = draw(quads);
    EXPECT_EQ(Pixel(300, 300), 0xFF000000u | (0x331177u * 5));
    EXPECT_TRUE(draw(quads) == first);
    EXPECT_TRUE(draw(std::vector<hgeQuad>(quads.rbegin(), quads.rend())) == first);
    EXPECT_TRUE(draw(quads) == first);

    hge->Texture_Free(quarters);
    draw(quads);
    const std::vector<std::uint32_t> freed = draw(quads);
    for (const auto& [x, y] : {std::pair{100, 100}, {140, 100}, {200, 100}, {260, 100}}) {
        EXPECT_EQ(freed[static_cast<std::size_t>(y * 960 + x)], 0xFF000000u) << x;
    }
}

// Quads of different corner colours and slanted lines take another way than plain sprites;
// whatever way each went, later drawing covers earlier drawing.
TEST_F(HeadlessEngineTest, LaterDrawingCoversEarlierWhicheverWayEachWent) {
    WritePng(scratch / "white.png", 4, 4, 0xFFFFFFFF);
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "white.png").c_str());
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    hgeQuad gradient = Sprite(tex, 100.0f, 100.0f, 50.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, kRed);
    gradient.v[1].col = kBlue;
    gradient.v[2].col = kBlue;
    hge->Gfx_RenderQuad(&gradient);  // corner colours differ
    hgeQuad plain = Sprite(tex, 100.0f, 100.0f, 10.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, kGreen);
    hge->Gfx_RenderQuad(&plain);                                 // a plain sprite on top
    hge->Gfx_RenderLine(60.0f, 60.0f, 140.0f, 140.0f, kWhite);   // slanted, over both
    hge->Gfx_RenderLine(60.0f, 130.0f, 140.0f, 130.0f, kGreen);  // level, over the gradient
    hge->Gfx_RenderQuad(&gradient);                              // and the gradient over everything
    hgeQuad last = Sprite(tex, 300.0f, 300.0f, 10.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, kGreen);
    hge->Gfx_RenderQuad(&last);
    hge->Gfx_RenderLine(250.0f, 250.0f, 350.0f, 350.0f, kRed);
    hge->Gfx_EndScene();
    EXPECT_NE(Pixel(100, 100), kGreen);
    EXPECT_NE(Pixel(100, 130), kGreen);
    EXPECT_NE(Pixel(100, 100), kWhite);
    EXPECT_EQ(Pixel(300, 300), kRed);  // the slanted line after the sprite lies on top
    EXPECT_EQ(Pixel(295, 300), kGreen);
}

namespace {

// Draws the same calls once with each painter and returns both frames.
struct TwoFrames {
    std::vector<std::uint32_t> pixman;
    std::vector<std::uint32_t> sdl;
};

class PainterComparison : public HeadlessEngineTest {
  protected:
    TwoFrames DrawBoth(const std::function<void(HGE*)>& draw) {
        TwoFrames frames;
        for (const char* painter : {"pixman", "sdl"}) {
            setenv("ZEMABUGS_PAINTER", painter, 1);
            hge->System_Shutdown();
            Initiate();
            unsetenv("ZEMABUGS_PAINTER");
            hge->Gfx_BeginScene();
            draw(hge);
            hge->Gfx_EndScene();
            std::vector<std::uint32_t>& frame =
                std::string(painter) == "sdl" ? frames.sdl : frames.pixman;
            EXPECT_TRUE(hge->Gfx_ReadFrame(frame, nullptr, nullptr));
        }
        return frames;
    }
};

}  // namespace

// Bars, rules and circles are lines: both painters put every line on the same pixels with
// the same colour, fractional, reversed, half outside the frame or a single point.
TEST_F(PainterComparison, LinesGiveTheSamePixelsWithBothPainters) {
    const TwoFrames frames = DrawBoth([](HGE* engine) {
        engine->Gfx_Clear(0xFF203040);
        const float lines[][4] = {
            {10, 10, 200, 10},       {200.5f, 20.7f, 10.2f, 20.7f},   // level, reversed
            {-30, 30.5f, 40, 30.5f}, {950, 40, 1200, 40},             // over the edges
            {-5, -0.5f, 30, -0.5f},  {-5, -1.5f, 30, -1.5f},          // just above the top
            {300, 5, 300, 120},      {310.9f, 120.2f, 310.9f, 5.6f},  // upright
            {320, -50, 320, 2000},   {400, 50, 400, 50},              // through, a point
            {500, 10, 600, 90},      {600, 10, 500, 91},              // slanted
            {0, 959, 959, 959},      {959, 0, 959, 959},              // last row and column
        };
        const std::uint32_t colours[] = {0xFFFF0000, 0x80FFFFFF, 0x4000FF00, 0xC0102030};
        int i = 0;
        for (const auto& l : lines) {
            engine->Gfx_RenderLine(l[0], l[1], l[2], l[3], colours[i++ % 4]);
        }
        // Lines crossing each other and themselves blended twice.
        engine->Gfx_RenderLine(10, 10, 200, 10, 0x80FF00FF);
        engine->Gfx_RenderLine(100, 0, 100, 60, 0x80FFFF00);
    });
    ASSERT_EQ(frames.pixman.size(), frames.sdl.size());
    for (std::size_t i = 0; i < frames.pixman.size(); ++i) {
        ASSERT_EQ(frames.pixman[i], frames.sdl[i]) << "pixel " << i % 960 << "," << i / 960;
    }
}

// Plain sprites one texel to a pixel: the painters agree on every pixel they cover and on
// the colour within rounding.
// Blended bars over pixels of every channel value, and over the clear colour whose alpha is
// 0: each channel's product is cut to a whole step the same way by both painters, whatever
// the line's length (groups of four and the pixels after them).
TEST_F(PainterComparison, BlendedLinesGiveTheSamePixelsOverEveryChannelValue) {
    const TwoFrames frames = DrawBoth([](HGE* engine) {
        engine->Gfx_Clear(0x00304040);
        for (int x = 0; x < 256; ++x) {
            const auto v = static_cast<std::uint32_t>(x);
            const std::uint32_t colour =
                0xFF000000u | (v << 16) | ((255u - v) << 8) | (v * 37u % 256u);
            engine->Gfx_RenderLine(static_cast<float>(x), 0, static_cast<float>(x), 200, colour);
        }
        const std::uint32_t colours[] = {0x01FFFFFF, 0x40FF8000, 0x80FFFFFF, 0xC0102030,
                                         0xFE00FF7F};
        int row = 2;
        for (const std::uint32_t colour : colours) {
            for (int length = 1; length <= 9; ++length) {
                // Over the painted columns, and over the clear part of the frame.
                engine->Gfx_RenderLine(3.0f, static_cast<float>(row), 258.0f,
                                       static_cast<float>(row), colour);
                engine->Gfx_RenderLine(300.0f, static_cast<float>(row),
                                       static_cast<float>(300 + length - 1),
                                       static_cast<float>(row), colour);
                engine->Gfx_RenderLine(static_cast<float>(length * 11), 100.0f,
                                       static_cast<float>(length * 11),
                                       static_cast<float>(100 + length), colour);
                row += 2;
            }
        }
    });
    ASSERT_EQ(frames.pixman.size(), frames.sdl.size());
    for (std::size_t i = 0; i < frames.pixman.size(); ++i) {
        ASSERT_EQ(frames.pixman[i], frames.sdl[i]) << "pixel " << i % 960 << "," << i / 960;
    }
}

TEST_F(PainterComparison, UnscaledSpritesCoverTheSamePixelsWithBothPainters) {
    WriteQuadrants((scratch / "quarters.png").string());
    const std::string path = (scratch / "quarters.png").string();
    const TwoFrames frames = DrawBoth([&path](HGE* engine) {
        const HTEXTURE tex = engine->Texture_Load(path.c_str());
        engine->Gfx_Clear(0xFF000000);
        const std::uint32_t tints[] = {0xFFFFFFFF, 0xFF80C040, 0x80FFFFFF, 0xC0408020};
        for (int i = 0; i < 12; ++i) {
            // 16x16 texels on 16x16 pixels, at whole and half pixel positions.
            const float x = 20.0f + 20.0f * static_cast<float>(i) + (i % 3 == 2 ? 0.5f : 0.0f);
            const hgeQuad quad =
                Sprite(tex, x, 20.0f, 8.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, tints[i % 4]);
            engine->Gfx_RenderQuad(&quad);
        }
    });
    ASSERT_EQ(frames.pixman.size(), frames.sdl.size());
    int covered = 0;
    for (std::size_t i = 0; i < frames.pixman.size(); ++i) {
        const std::uint32_t p = frames.pixman[i];
        const std::uint32_t s = frames.sdl[i];
        ASSERT_EQ(p == 0xFF000000u, s == 0xFF000000u) << "pixel " << i % 960 << "," << i / 960;
        covered += p != 0xFF000000u ? 1 : 0;
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF),
                        static_cast<int>((s >> shift) & 0xFF), 2)
                << "pixel " << i % 960 << "," << i / 960;
        }
    }
    EXPECT_EQ(covered, 12 * 16 * 16);
}

// The benchmarks' floor must be the same drawing work as the game's frame, or the ratio of the
// two means nothing: given the calls recorded from the engine, it has to put down the very
// same pixels.
#include "bench/render_floor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "tests/engine/headless_engine_fixture.h"

namespace {

const std::string kBugPicture = std::string(ZEMA_ASSET_DIR) + "/bug.png";

// The bug's frame `frame` of the 368 x 46 strip, 46 x 46 around (x, y), turned and tinted.
hgeQuad BugQuad(HTEXTURE tex, int frame, float x, float y, float scale, float angle,
                std::uint32_t tint) {
    hgeQuad quad;
    const float half = 23.0f * scale;
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    const float u0 = static_cast<float>(frame) * 46.0f / 368.0f;
    const float u1 = u0 + 46.0f / 368.0f;
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const float cx = corners[i][0];
        const float cy = corners[i][1];
        quad.v[i].x = x + cx * std::cos(angle) - cy * std::sin(angle);
        quad.v[i].y = y + cx * std::sin(angle) + cy * std::cos(angle);
        quad.v[i].col = tint;
        quad.v[i].tx = us[i];
        quad.v[i].ty = vs[i];
    }
    quad.tex = tex;
    return quad;
}

using RenderFloorTest = HeadlessEngineTest;

}  // namespace

TEST_F(RenderFloorTest, ReplaysAnEngineFrameToTheSamePixels) {
    // The floor replays through SDL's software renderer, so the engine draws with it too.
    setenv("ZEMABUGS_PAINTER", "sdl", 1);
    Initiate();
    unsetenv("ZEMABUGS_PAINTER");
    const HTEXTURE bug = hge->Texture_Load(kBugPicture.c_str());
    ASSERT_NE(bug, 0u);
    std::vector<hgeDrawCall> calls;
    hge->Gfx_SetRecorder(&calls);
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(0x00304040);
    hge->Gfx_RenderLine(0, 896, 960, 896, 0x80FFFFFF, 0);
    hge->Gfx_RenderLine(0, 64, 960, 64, 0x80111111, 0);
    // Bugs of every size and colour, some overlapping, one turned (no longer a plain
    // rectangle), each with a life bar.
    for (int i = 0; i < 40; ++i) {
        const float x = 60.0f + static_cast<float>((i * 97) % 840);
        const float y = 80.0f + static_cast<float>((i * 61) % 780);
        const auto tint = static_cast<std::uint32_t>(0xFF000000u | (0x3F1F0Fu * (i + 1)));
        const hgeQuad quad = BugQuad(bug, i % 8, x, y, 0.25f + 0.05f * static_cast<float>(i % 16),
                                     i == 7 ? 0.6f : 0.0f, tint);
        hge->Gfx_RenderQuad(&quad);
        hge->Gfx_RenderLine(x - 23, y - 21, x + 23, y - 21, 0x80FFFFFF, 0);
        hge->Gfx_RenderLine(x - 23, y - 21, x + 5, y - 21, 0xFF00FF00, 0);
    }
    hge->Gfx_EndScene();
    hge->Gfx_SetRecorder(nullptr);
    std::vector<std::uint32_t> expected;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(hge->Gfx_ReadFrame(expected, &width, &height));

    RenderFloor floor(width, height, /*linearFilter=*/true);
    ASSERT_TRUE(floor.Ready());
    const int floorBug = floor.LoadTexture(kBugPicture);
    ASSERT_EQ(floorBug, 0);
    EXPECT_EQ(floor.TextureWidth(floorBug), 368);
    EXPECT_EQ(floor.TextureHeight(floorBug), 46);
    for (const hgeDrawCall& call : calls) {
        if (call.kind == hgeDrawCall::Kind::Clear) {
            floor.AddClear(call.color);
        } else if (call.kind == hgeDrawCall::Kind::Line) {
            floor.AddLine(call.x1, call.y1, call.x2, call.y2, call.color);
        } else {
            floor.AddQuad(call.quad, floorBug);
        }
    }
    EXPECT_EQ(floor.QuadCount(), 40);
    EXPECT_EQ(floor.LineCount(), 82);
    floor.Draw();
    std::vector<std::uint32_t> drawn;
    ASSERT_TRUE(floor.ReadPixels(drawn, nullptr, nullptr));
    ASSERT_EQ(drawn.size(), expected.size());
    int differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        differing += drawn[i] != expected[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);

    // Drawn again, the prepared frame gives the same picture.
    floor.Draw();
    std::vector<std::uint32_t> again;
    ASSERT_TRUE(floor.ReadPixels(again, nullptr, nullptr));
    EXPECT_EQ(again, drawn);
}

TEST(RenderFloor, RefusesWhatItCannotDraw) {
    RenderFloor floor(64, 32, true);
    ASSERT_TRUE(floor.Ready());
    EXPECT_EQ(floor.LoadTexture("/nonexistent/picture.png"), -1);
    EXPECT_EQ(floor.LoadTexture(std::string(ZEMA_ASSET_DIR) + "/font.fnt"), -1);  // not a picture
    EXPECT_EQ(floor.TextureCount(), 0);
    EXPECT_EQ(floor.TextureWidth(0), 0);
    // A quad of a texture it does not have is left out rather than drawn wrong.
    hgeQuad quad;
    floor.AddQuad(quad, 0);
    floor.AddQuad(quad, -1);
    EXPECT_EQ(floor.QuadCount(), 0);
    floor.AddClear(0xFF102030);
    floor.Draw();
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(floor.ReadPixels(pixels, &width, &height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(pixels.front(), 0xFF102030u);
    EXPECT_EQ(pixels.back(), 0xFF102030u);
}

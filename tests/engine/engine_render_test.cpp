/*
 * Checks drawing, snapshots and texture loading of the engine by rendering small scenes headless
 * and reading back single pixels or saved pictures. Picture files a test needs are written to the
 * scratch folder first, then Initiate makes the engine ready, and drawing follows between
 * Gfx_BeginScene and Gfx_EndScene. Some tests read a pixel while the scene is still open, so Pixel
 * has to work there too. Colours given to the engine are ARGB, while WritePng takes RGBA and
 * decoded pictures hold bytes in the order red, green, blue, alpha.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "tests/engine/headless_engine_fixture.h"

namespace fs = std::filesystem;

namespace {

// An axis-aligned quad from (x0, y0) to (x1, y1) showing the whole texture.
hgeQuad Rect(float x0, float y0, float x1, float y1, std::uint32_t color, HTEXTURE tex) {
    hgeQuad quad;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].col = color;
        quad.v[i].tx = us[i];
        quad.v[i].ty = vs[i];
    }
    quad.tex = tex;
    quad.blend = HGE_BLEND_DEFAULT;
    return quad;
}

// Shift 24 selects alpha, 16 red, 8 green and 0 blue; for 0xFF3040FF a shift of 8 gives 0x40.
int Channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Alpha is left out of the comparison. The tolerance absorbs rounding in tinting and blending, and
// a failure prints the whole pixel in hex.
void ExpectRgbNear(std::uint32_t argb, int r, int g, int b, int tolerance = 3) {
    EXPECT_NEAR(Channel(argb, 16), r, tolerance) << std::hex << argb;
    EXPECT_NEAR(Channel(argb, 8), g, tolerance) << std::hex << argb;
    EXPECT_NEAR(Channel(argb, 0), b, tolerance) << std::hex << argb;
}

}  // namespace

TEST_F(HeadlessEngineTest, ClearFillsTheWholeFrame) {
    Initiate();
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(0x00304040);
    hge->Gfx_EndScene();
    // The comparison includes alpha, so the frame must keep the zero alpha of the clear colour.
    // The two pixels are opposite corners of the 960 x 960 frame.
    EXPECT_EQ(Pixel(0, 0), 0x00304040u);
    EXPECT_EQ(Pixel(959, 959), 0x00304040u);
    EXPECT_FALSE(hge->Gfx_BeginScene(7));  // no render targets besides the frame
}

TEST_F(HeadlessEngineTest, UntexturedQuadWithPixelCoordinatesStillDraws) {
    Initiate();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    // A sprite without texture keeps texture coordinates in pixels, far outside 0..1.
    hgeQuad quad = Rect(100, 100, 200, 200, 0xFF00FF00, 0);
    // Coordinates now run from 100 to 200 in both directions instead of 0 to 1. A range check
    // meant for textured quads must not reject this one.
    for (hgeVertex& v : quad.v) {
        v.tx = v.x;
        v.ty = v.y;
    }
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_EndScene();
    EXPECT_EQ(Pixel(150, 150), 0xFF00FF00u);
    EXPECT_EQ(Pixel(50, 50), 0xFF000000u);
    // Same rows as the quad but 50 pixels past its right edge, so a quad stretched sideways would
    // show here.
    EXPECT_EQ(Pixel(250, 150), 0xFF000000u);
}

TEST_F(HeadlessEngineTest, EachVertexKeepsItsOwnColour) {
    Initiate();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    hgeQuad quad = Rect(0, 0, 200, 100, 0xFFFF0000, 0);
    quad.v[1].col = 0xFF0000FF;  // right edge blue, left edge red
    quad.v[2].col = 0xFF0000FF;
    hge->Gfx_RenderQuad(&quad);
    // Sampled near the edges, not on them: pixel 2 has its centre at 2.5 of 200, so about 1% of
    // the other colour is mixed in (red near 252, blue near 3). The limits 240 and 15 leave room
    // for that.
    const std::uint32_t left = Pixel(2, 50);
    const std::uint32_t right = Pixel(197, 50);
    EXPECT_GT(Channel(left, 16), 240);
    EXPECT_LT(Channel(left, 0), 15);
    EXPECT_GT(Channel(right, 0), 240);
    EXPECT_LT(Channel(right, 16), 15);
}

TEST_F(HeadlessEngineTest, TexturedQuadMultipliesByVertexColourAndBlends) {
    WritePng(scratch / "tex.png", 4, 4, 0xC86432FF);  // (200, 100, 50), opaque
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "tex.png").c_str());
    ASSERT_NE(tex, 0u);
    struct Case {
        std::uint32_t vertexColor;
        std::uint32_t background;
        int r, g, b;
    };
    // Each channel is texture times vertex colour, then blended by alpha. Tint 0x80 gives 200 *
    // 128 / 255, about 100. Half transparent over white gives about 100 + 255 * 127 / 255 = 227
    // for red, within tolerance of the 228 listed.
    const Case cases[] = {
        {0xFFFFFFFF, 0xFF000000, 200, 100, 50},   // untinted
        {0xFF808080, 0xFF000000, 100, 50, 25},    // tinted to half
        {0xFF00FF00, 0xFF000000, 0, 100, 0},      // only green passes
        {0x80FFFFFF, 0xFF000000, 100, 50, 25},    // half transparent over black
        {0x80FFFFFF, 0xFFFFFFFF, 228, 178, 153},  // half transparent over white
    };
    for (const Case& c : cases) {
        hge->Gfx_BeginScene();
        // Clearing for every case keeps the blend result independent of what the previous case
        // left in the frame.
        hge->Gfx_Clear(c.background);
        const hgeQuad quad = Rect(10, 10, 110, 110, c.vertexColor, tex);
        hge->Gfx_RenderQuad(&quad);
        hge->Gfx_EndScene();
        SCOPED_TRACE(testing::Message() << std::hex << c.vertexColor << " over " << c.background);
        ExpectRgbNear(Pixel(60, 60), c.r, c.g, c.b);
    }
}

TEST_F(HeadlessEngineTest, TextureCoordinatesJustOutsideTheTextureStillDraw) {
    WritePng(scratch / "tex.png", 8, 8, 0xFFFFFFFF);
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "tex.png").c_str());
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    hgeQuad quad = Rect(10, 10, 50, 50, 0xFFFFFFFF, tex);
    // On an 8-pixel texture this is less than a hundredth of a texel outside. The texture is white
    // throughout, so the result does not depend on which texel is picked, only on the quad being
    // drawn.
    quad.v[0].tx = -0.001f;  // rounding in sprite maths lands here easily
    quad.v[2].ty = 1.0001f;
    hge->Gfx_RenderQuad(&quad);
    EXPECT_EQ(Pixel(30, 30), 0xFFFFFFFFu);
}

TEST_F(HeadlessEngineTest, FreedOrBrokenQuadsDrawNothingAndDoNotCrash) {
    WritePng(scratch / "tex.png", 8, 8, 0xFFFFFFFF);
    Initiate();
    const HTEXTURE tex = hge->Texture_Load((scratch / "tex.png").c_str());
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    const hgeQuad drawnOnce = Rect(10, 10, 50, 50, 0xFFFFFFFF, tex);
    hge->Gfx_RenderQuad(&drawnOnce);  // the texture reaches the renderer before it is freed
    // Wipes the valid quad, so white at (30, 30) at the end could only come from one of the bad
    // calls below.
    hge->Gfx_Clear(0xFF000000);
    hge->Texture_Free(tex);
    // The quad still carries the handle that was just freed.
    hge->Gfx_RenderQuad(&drawnOnce);
    // Starts from a valid untextured quad, so the one bad coordinate is the only reason to refuse
    // it.
    hgeQuad broken = Rect(10, 10, 50, 50, 0xFFFFFFFF, 0);
    broken.v[1].x = std::nanf("");
    hge->Gfx_RenderQuad(&broken);
    // Huge but finite, so a test for NaN and infinity alone would let it through.
    broken.v[1].x = 1e30f;
    hge->Gfx_RenderQuad(&broken);
    hge->Gfx_RenderLine(0, 0, INFINITY, 5, 0xFFFFFFFF);
    hge->Gfx_RenderQuad(nullptr);
    hge->Gfx_EndScene();
    EXPECT_EQ(Pixel(30, 30), 0xFF000000u);
    // The infinite line starts at this corner and would leave its mark here.
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
}

TEST_F(HeadlessEngineTest, LinesDrawWithTheirColourAndAlpha) {
    Initiate();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0xFF000000);
    hge->Gfx_RenderLine(100, 300, 400, 300, 0xFFFF0000);
    hge->Gfx_RenderLine(500, 100, 500, 400, 0x80FFFFFF);
    hge->Gfx_EndScene();
    EXPECT_EQ(Pixel(250, 300), 0xFFFF0000u);
    EXPECT_EQ(Pixel(250, 303), 0xFF000000u);  // thin: one pixel wide
    EXPECT_EQ(Pixel(50, 300), 0xFF000000u);
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128 in each channel.
    ExpectRgbNear(Pixel(500, 250), 128, 128, 128);
}

TEST_F(HeadlessEngineTest, RecorderSeesEveryDrawingCallInOrder) {
    Initiate();
    std::vector<hgeDrawCall> calls;
    hge->Gfx_SetRecorder(&calls);
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0x00304040);
    hge->Gfx_RenderLine(1, 2, 3, 4, 0x80FF0000, 0.25f);
    const hgeQuad quad = Rect(5, 6, 7, 8, 0xFF00FF00, 0);
    hge->Gfx_RenderQuad(&quad);
    // The engine writes into the vector through the pointer it was given, so recording is switched
    // off while the vector is still alive. The line drawn next must not be recorded.
    hge->Gfx_SetRecorder(nullptr);
    hge->Gfx_RenderLine(9, 9, 9, 9);
    hge->Gfx_EndScene();
    // Clear, line and quad make three entries; Gfx_BeginScene ran while recording and adds none.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, hgeDrawCall::Kind::Clear);
    EXPECT_EQ(calls[0].color, 0x00304040u);
    EXPECT_EQ(calls[1].kind, hgeDrawCall::Kind::Line);
    EXPECT_EQ(calls[1].x1, 1.0f);
    EXPECT_EQ(calls[1].y2, 4.0f);
    EXPECT_EQ(calls[1].z, 0.25f);
    EXPECT_EQ(calls[1].color, 0x80FF0000u);
    EXPECT_EQ(calls[2].kind, hgeDrawCall::Kind::Quad);
    EXPECT_EQ(calls[2].quad.v[2].x, 7.0f);
    EXPECT_EQ(calls[2].quad.v[0].col, 0xFF00FF00u);
}

TEST_F(HeadlessEngineTest, SnapshotIsAnOpaque960SquarePng) {
    Initiate();
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(0x00304040);  // the game's transparent clear colour
    // Half transparent over a clear colour with zero alpha: neither the quad nor the background is
    // opaque by itself, yet the saved file must be.
    const hgeQuad quad = Rect(0, 0, 10, 10, 0x80FFFFFF, 0);
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_EndScene();
    const fs::path shot = scratch / "shot.png";
    ASSERT_TRUE(hge->System_Snapshot(shot.c_str()));

    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb_image return four bytes per pixel whatever the file stores,
    // which the index arithmetic below depends on.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 960);
    // Collected into one flag so that a failure is reported once and not for up to 921600 pixels.
    bool allOpaque = true;
    for (int i = 0; i < width * height; ++i) {
        allOpaque = allOpaque && pixels[i * 4 + 3] == 255;
    }
    EXPECT_TRUE(allOpaque);
    // Pixel (500, 500) lies far from the quad and shows the bare clear colour, which must come
    // through with its red, green and blue unchanged.
    const unsigned char* far = pixels + (500 * width + 500) * 4;
    EXPECT_EQ(far[0], 0x30);
    EXPECT_EQ(far[1], 0x40);
    EXPECT_EQ(far[2], 0x40);
    stbi_image_free(pixels);
    // Only the finished picture is left in the folder: no half-written temporary file.
    for (const auto& entry : fs::directory_iterator(scratch.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "shot.png" || name == "engine.log") << name;
    }
}

TEST_F(HeadlessEngineTest, SnapshotToAnUnwritablePlaceFailsCleanly) {
    EXPECT_FALSE(hge->System_Snapshot((scratch / "shot.png").c_str()));  // nothing drawn yet
    Initiate();
    EXPECT_FALSE(hge->System_Snapshot((scratch / "missing" / "shot.png").c_str()));
    EXPECT_FALSE(hge->System_Snapshot(scratch.Path().c_str()));  // a folder, not a file
    EXPECT_FALSE(hge->System_Snapshot(""));
    EXPECT_FALSE(hge->System_Snapshot(nullptr));
    // A failed snapshot must not create the missing parent folder either.
    EXPECT_FALSE(fs::exists(scratch / "missing"));
}

TEST_F(HeadlessEngineTest, ScreenshotOptionSavesTheLastFrame) {
    hgeRunOptions options;
    options.frameLimit = 3;
    options.screenshotPath = (scratch / "last.png").string();
    onRender = [&] {
        // The frame count already includes the frame being drawn, so it reads 3 during the third
        // and last render.
        hge->Gfx_BeginScene();
        // Frame 3 is the only one drawn in blue.
        hge->Gfx_Clear(hge->System_GetFrameCount() == 3 ? 0xFF0000FF : 0xFFFF0000);
        hge->Gfx_EndScene();
    };
    Initiate(options);
    ASSERT_TRUE(hge->System_Start());
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels =
        stbi_load(options.screenshotPath.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    // No red and full blue means frame 3 was saved; either earlier frame would give 255 and 0.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[2], 255);
    stbi_image_free(pixels);
}

TEST_F(HeadlessEngineTest, TexturesLoadFromPngAndReportTheirSize) {
    // Width and height differ so that swapping them would be noticed.
    WritePng(scratch / "wide.png", 3, 5, 0x11223344);
    std::ofstream(scratch / "junk.png") << "not a picture";
    Initiate();
    const HTEXTURE wide = hge->Texture_Load((scratch / "wide.png").c_str());
    ASSERT_NE(wide, 0u);
    EXPECT_EQ(hge->Texture_GetWidth(wide), 3);
    EXPECT_EQ(hge->Texture_GetHeight(wide), 5);
    EXPECT_EQ(hge->Texture_Load((scratch / "junk.png").c_str()), 0u);
    EXPECT_EQ(hge->Texture_Load((scratch / "none.png").c_str()), 0u);
    EXPECT_EQ(hge->Texture_Load(nullptr), 0u);

    // With a size, the "name" is the image itself in memory.
    std::ifstream in(scratch / "wide.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const HTEXTURE copy = hge->Texture_Load(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_NE(copy, 0u);
    // The same picture loaded again gets its own handle, so freeing one must leave the other
    // usable, as the last check shows.
    EXPECT_NE(copy, wide);
    EXPECT_EQ(hge->Texture_GetHeight(copy), 5);

    hge->Texture_Free(wide);
    EXPECT_EQ(hge->Texture_GetWidth(wide), 0);
    EXPECT_EQ(hge->Texture_GetWidth(0), 0);
    hge->Texture_Free(wide);  // twice is harmless
    EXPECT_EQ(hge->Texture_GetWidth(copy), 3);
}

// Only PNG is decoded, only up to 16 Mi pixels, and only when every chunk lies inside the file:
// a small file can claim any size in its headers, and the decoder would allocate what it claims.
TEST_F(HeadlessEngineTest, TexturesRefuseOtherFormatsAndGiantPictures) {
    const std::vector<unsigned char> grey(2 * 2 * 4, 0x80);
    // The writers return 0 on failure. Asserting here ensures that a later refusal is not merely
    // due to a missing file.
    ASSERT_NE(stbi_write_bmp((scratch / "small.bmp").c_str(), 2, 2, 4, grey.data()), 0);
    ASSERT_NE(stbi_write_tga((scratch / "small.tga").c_str(), 2, 2, 4, grey.data()), 0);
    // One pixel column more than 4096 x 4096, in one grey channel: it packs to a small file.
    const int width = 4097;
    const int height = 4096;
    // The cast makes the multiplication run in size_t. The product is 16781312, which is 4096
    // above the limit of 16777216.
    const std::vector<unsigned char> black(static_cast<std::size_t>(width) * height, 0);
    ASSERT_NE(
        stbi_write_png((scratch / "giant.png").c_str(), width, height, 1, black.data(), width), 0);
    // A small picture whose data chunk claims two gigabytes.
    WritePng(scratch / "fine.png", 2, 2, 0x808080FF);
    std::ifstream in(scratch / "fine.png", std::ios::binary);
    std::string liar((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In a PNG the four bytes before a chunk's type hold its length, highest byte first, so the
    // length to falsify starts at data - 4.
    const std::size_t data = liar.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // None of the four bytes is zero, so the literal is copied whole; as a length it reads
    // 2147483632.
    liar.replace(data - 4, 4, "\x7F\xFF\xFF\xF0");
    std::ofstream(scratch / "liar.png", std::ios::binary) << liar;

    Initiate();
    for (const char* name : {"small.bmp", "small.tga", "giant.png", "liar.png"}) {
        EXPECT_EQ(hge->Texture_Load((scratch / name).c_str()), 0u) << name;
    }
    // The unaltered source of liar.png loads, so the false length alone caused that refusal.
    EXPECT_NE(hge->Texture_Load((scratch / "fine.png").c_str()), 0u);
}

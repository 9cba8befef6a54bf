// A small scene drawn by the headless engine, compared with a reference image that was
// checked by eye: tint, scale, rotation, hidden and untinted objects and depth order together.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"
#include "tests/support/reference_picture.h"

namespace fs = std::filesystem;

namespace {

// Set ZEMA_UPDATE_REFERENCE=1 to rewrite the reference from this run (then look at it).
const char* const kReference = ZEMA_SCENE_TEST_DATA "/scene_draw.png";

// Two 32 x 32 frames side by side on a transparent ground. Frame 0 is a white arrow pointing
// right with a grey tail, so turning and scaling show; frame 1 is a white ring with a dot.
std::vector<std::uint8_t> StripPixels() {
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    std::vector<std::uint8_t> pixels(kWidth * kHeight * 4, 0);
    auto put = [&](int x, int y, std::uint8_t grey) {
        const std::size_t at = static_cast<std::size_t>((y * kWidth + x) * 4);
        pixels[at] = pixels[at + 1] = pixels[at + 2] = grey;
        pixels[at + 3] = 255;
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int fromMiddle = y < 16 ? 15 - y : y - 16;
            if (x >= 16 && x - 16 + fromMiddle < 14) {
                put(x, y, 255);  // head
            } else if (x >= 2 && x < 16 && fromMiddle < 4) {
                put(x, y, 160);  // tail
            }
            const int dx = x - 16;
            const int dy = y - 16;
            const int d2 = dx * dx + dy * dy;
            if ((d2 >= 100 && d2 <= 196) || d2 <= 9) {
                put(32 + x, y, 255);
            }
        }
    }
    return pixels;
}

class SceneRender : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine.started());
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("zb-scene-render-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    HeadlessEngine engine;
    DROM scene;
};

}  // namespace

TEST_F(SceneRender, MatchesTheReferenceImage) {
    const std::string texturePath = (folder_ / "strip.png").string();
    const std::vector<std::uint8_t> strip = StripPixels();
    ASSERT_NE(stbi_write_png(texturePath.c_str(), 64, 32, 4, strip.data(), 64 * 4), 0);
    const HTEXTURE texture = engine->Texture_Load(texturePath.c_str());
    ASSERT_NE(texture, 0u);

    DROM_GRAPHICS* shape = scene.AddGraphic("shape", texture, 32, 32, 64, 32);
    shape->sprite->SetHotSpot(16, 16);

    // Row one, all at depth 100, drawn in the order of their numbers 1 to 6.
    DROM_OBJECT* red = scene.CreateObject("shape", shape, 100, 100);
    red->tinted = true;
    red->tint = 0xFFFF4040;
    DROM_OBJECT* green = scene.CreateObject("shape", shape, 200, 100);
    green->tinted = true;
    green->tint = 0xFF40FF40;
    green->scale = 2.0f;
    green->SetFrame(0, 1);
    DROM_OBJECT* blue = scene.CreateObject("shape", shape, 320, 100);
    blue->tinted = true;
    blue->tint = 0xFF4080FF;
    blue->angle = static_cast<float>(std::numbers::pi / 4);
    // Hidden: neither drawn nor tinting the sprite for the ones after it.
    DROM_OBJECT* hidden = scene.CreateObject("shape", shape, 420, 100);
    hidden->tinted = true;
    hidden->tint = 0xFFFFFF00;
    hidden->visible = false;
    // Untinted: both show the blue left on the shared sprite.
    scene.CreateObject("shape", shape, 420, 100)->angle = static_cast<float>(std::numbers::pi);
    scene.CreateObject("shape", shape, 500, 100)->scale = 0.5f;

    // Row two: number 8 is given a smaller depth, so 7 covers it.
    DROM_OBJECT* front = scene.CreateObject("shape", shape, 100, 220);
    front->tinted = true;
    front->tint = 0xFFFFFFFF;
    front->SetFrame(0, 1);
    DROM_OBJECT* back = scene.CreateObject("shape", shape, 116, 228);
    back->tinted = true;
    back->tint = 0xFFFF8000;
    back->scale = 1.5f;
    scene.SetDepth(back, 200.0f);

    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0xFF202020);
    scene.Draw();
    engine->Gfx_EndScene();
    const std::string actualPath = (folder_ / "actual.png").string();
    ASSERT_TRUE(engine->System_Snapshot(actualPath.c_str()));
    engine->Texture_Free(texture);

    // Small differences of filtering at the edges of turned and scaled shapes are allowed;
    // a shape drawn in the wrong place, colour, size or order changes hundreds of pixels.
    ExpectLooksLikeReference(actualPath, kReference, PictureTolerance{24, 40},
                             "zb-scene-draw-actual.png");
}

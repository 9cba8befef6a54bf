#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/hge_font.h"
#include "gfx/hge_sprite.h"
#include "tests/gfx/headless_gfx_test.h"
#include "tests/support/reference_picture.h"

namespace {

const std::filesystem::path kSourceDir = ZEMA_SOURCE_DIR;
const std::filesystem::path kReference = kSourceDir / "tests/data/gfx/text_and_sprite.png";

}  // namespace

class GfxFrame : public HeadlessGfxTest {
  protected:
    GfxFrame() {
        screenWidth_ = 480;
        screenHeight_ = 160;
    }
};

// Both real fonts and a turned, stretched, tinted sprite drawn into one headless frame must look
// like the reference picture. ZEMA_UPDATE_REFERENCE=1 rewrites the reference instead.
TEST_F(GfxFrame, TextAndSpriteMatchTheReferencePicture) {
    const std::string large = (kSourceDir / "assets/graphics/font.fnt").string();
    const std::string small = (kSourceDir / "assets/graphics/fontsmall.fnt").string();
    if (!std::filesystem::exists(large) || !std::filesystem::exists(small)) {
        GTEST_SKIP() << "the game's fonts are not in assets/graphics";
    }
    hgeFont bigFont(large.c_str());
    hgeFont smallFont(small.c_str());
    ASSERT_GT(bigFont.GetHeight(), 0.0f);
    ASSERT_GT(smallFont.GetHeight(), 0.0f);

    const HTEXTURE texture = MakeTexture("gradient.png", 64, 32);
    hgeSprite sprite(texture, 0, 0, 64, 32);
    sprite.SetHotSpot(32, 16);
    sprite.SetColor(0xFFFF8080);
    sprite.SetColor(0xFF80FF80, 2);

    ASSERT_TRUE(hge_->Gfx_BeginScene());
    hge_->Gfx_Clear(0xFF203040);
    bigFont.Printf(10, 10, TEXT_LEFT, "Zema Bugs %d/%d", 12, 30);
    smallFont.SetColor(0xFFFFFF00);
    smallFont.Render(150, 60, TEXT_CENTRE, "Max. 30 bugs\nLife: 1234");
    smallFont.SetColor(0xFFC0C0C0);
    smallFont.Printf(470, 130, TEXT_RIGHT, "Speed %0.2f", 3.14159);
    sprite.Render(380, 80, 0.5f, 1.5f, 1.0f);
    hge_->Gfx_EndScene();

    const std::filesystem::path actual = scratch_ / "frame.png";
    ASSERT_TRUE(hge_->System_Snapshot(actual.string().c_str()));
    // Filtering may round differently by a few steps; a stray edge pixel or two is tolerated
    // (one in a thousand), a misplaced glyph or sprite is not.
    ExpectLooksLikeReference(
        actual, kReference,
        PictureTolerance{8, static_cast<std::size_t>(screenWidth_ * screenHeight_) / 1000},
        "zema_gfx_frame_actual.png");
}

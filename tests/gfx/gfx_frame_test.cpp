#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/hge_font.h"
#include "gfx/hge_sprite.h"
#include "tests/gfx/headless_gfx_test.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

const std::filesystem::path kSourceDir = ZEMA_SOURCE_DIR;
const std::filesystem::path kReference = kSourceDir / "tests/data/gfx/text_and_sprite.png";

// An image read back from a PNG, four bytes per pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool ReadPicture(const std::filesystem::path& path, Picture* out) {
    int channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &out->width, &out->height, &channels, 4);
    if (data == nullptr) {
        return false;
    }
    out->rgba.assign(data, data + static_cast<std::size_t>(out->width) * out->height * 4);
    stbi_image_free(data);
    return true;
}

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
    if (const char* update = std::getenv("ZEMA_UPDATE_REFERENCE"); update && *update == '1') {
        std::filesystem::create_directories(kReference.parent_path());
        std::filesystem::copy_file(actual, kReference,
                                   std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference rewritten: " << kReference;
    }

    Picture got;
    Picture want;
    ASSERT_TRUE(ReadPicture(actual, &got));
    ASSERT_TRUE(ReadPicture(kReference, &want)) << kReference;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);

    // Filtering may round differently by a few steps; a stray edge pixel or two is tolerated,
    // a misplaced glyph or sprite is not.
    constexpr int kChannelTolerance = 8;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{got.rgba[i + c]} - int{want.rgba[i + c]}) > kChannelTolerance) {
                ++differing;
                break;
            }
        }
    }
    const std::size_t pixels = got.rgba.size() / 4;
    if (differing > pixels / 1000) {
        const std::filesystem::path kept =
            std::filesystem::temp_directory_path() / "zema_gfx_frame_actual.png";
        std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " of " << pixels << " pixels differ from " << kReference
                      << "; this run's frame is kept at " << kept;
    }
}

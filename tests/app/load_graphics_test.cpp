// The start-up loader, run against image and font files in a scratch folder.
#include "app/load_graphics.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/scene/scene_test_support.h"

namespace fs = std::filesystem;

namespace {

// Handed to loadGraphics and expected back as the name of the first graphic, which differs from
// the name of its image file.
const char* const kMaker = "kelvarn.example";
// In loading order: index i here goes with row i of kImageSizes and of kTable, and it is also the
// number of graphics registered before that image is read. Reordering one list means reordering
// all three.
const char* const kImages[] = {"kelvarn.png", "cursor.png", "bug.png", "stone.png"};
// Each image as large as its strip: a picture smaller than one frame is refused.
const int kImageSizes[][2] = {{377, 166}, {4, 4}, {368, 46}, {192, 24}};

// Runs each test inside a fresh folder holding graphics/, as the game's working folder would.
class LoadGraphics : public ::testing::Test {
  protected:
    // The loader is given no folder, so the working folder has to be the scratch one while it
    // runs. The old one is saved before the change, and the random number keeps runs side by side
    // out of each other's folder.
    void SetUp() override {
        ASSERT_TRUE(engine.started());
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("zb-scene-load-" + std::to_string(seed()));
        fs::create_directories(folder_ / "graphics");
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    // Leaves the scratch folder before deleting it. With the error code passed in, a failed delete
    // neither throws nor fails the test.
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Looks the size up by name, so "bug.png" is written as 368 x 46; a name outside kImages gets
    // 8 x 8.
    void WriteImage(const char* name) {
        int width = 8;
        int height = 8;
        for (std::size_t i = 0; i < std::size(kImages); ++i) {
            if (std::string(kImages[i]) == name) {
                width = kImageSizes[i][0];
                height = kImageSizes[i][1];
            }
        }
        WriteImage(name, width, height);
    }
    void WriteImage(const char* name, int width, int height) {
        // Opaque white at four bytes a pixel: 368 x 46 takes 67712 bytes, in rows of 1472.
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 0xFF);
        const std::string path = (folder_ / "graphics" / name).string();
        ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0)
            << path;
    }
    // A font of one glyph without a texture; its height tells which file was read.
    void WriteFont(const char* name, int glyphHeight) {
        std::ofstream out(folder_ / "graphics" / name, std::ios::binary);
        out << "[HGEFONT]\r\nChar=\"A\",0,0,10," << glyphHeight << ",1,2\r\n";
    }

    // Declared before the scene and the fonts, so it is built first and destroyed after them.
    HeadlessEngine engine;
    DROM scene;
    std::unique_ptr<hgeFont> mainFont;
    std::unique_ptr<hgeFont> smallFont;

  private:
    fs::path folder_;
    fs::path previous_;
};

// What a loaded graphic must look like: the frame is the part the sprite shows, the strip the
// whole picture. The circle fields are compared only when circles is above 0.
struct ExpectedGraphic {
    const char* name;
    float frameWidth;
    float frameHeight;
    float stripWidth;
    float stripHeight;
    std::uint32_t colour;
    float hotX;
    float hotY;
    int circles;
    float circleX;
    float circleY;
    float circleRadius;
};

// The bug and stone strips hold eight frames each: 368 / 46 and 192 / 24. Hot spots need not be
// the middle of the frame (the bug's is at 16 of 46 in height), and the stone's circle is centred
// 2 off its hot spot.
const ExpectedGraphic kTable[] = {
    {kMaker, 377, 166, 377, 166, 0xFFFFFFFF, 188, 83, 0, 0, 0, 0},
    {"mouse cursor", 4, 4, 4, 4, 0xFFFFFFFF, 2, 2, 1, 2, 2, 2},
    {"zbugbug", 46, 46, 368, 46, 0xFFF0F0F0, 23, 16, 1, 23, 16, 15},
    {"zbugstone", 24, 24, 192, 24, 0xFFFFFFFF, 12, 12, 1, 12, 14, 8},
};

// A failed ASSERT leaves only this helper, which is enough to keep a null graphic from being
// dereferenced; the calling test goes on.
void ExpectComplete(const DROM_GRAPHICS* graphic, const ExpectedGraphic& row) {
    ASSERT_NE(graphic, nullptr) << row.name;
    EXPECT_EQ(graphic->name, row.name);
    const hgeSprite& sprite = *graphic->sprite;
    // Texture 0 means none was loaded, which is what the failing cases further down expect.
    EXPECT_NE(sprite.GetTexture(), 0u) << row.name;
    EXPECT_EQ(sprite.GetWidth(), row.frameWidth) << row.name;
    EXPECT_EQ(sprite.GetHeight(), row.frameHeight) << row.name;
    EXPECT_EQ(graphic->stripWidth, row.stripWidth) << row.name;
    EXPECT_EQ(graphic->stripHeight, row.stripHeight) << row.name;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sprite.GetColor(i), row.colour) << row.name << " corner " << i;
    }
    EXPECT_EQ(sprite.GetQuad().blend, HGE_BLEND_DEFAULT) << row.name;
    // No row expects -1, so a hot spot that was never filled in shows up as a mismatch.
    float hotX = -1.0f;
    float hotY = -1.0f;
    sprite.GetHotSpot(&hotX, &hotY);
    EXPECT_EQ(hotX, row.hotX) << row.name;
    EXPECT_EQ(hotY, row.hotY) << row.name;
    // Has to stop here on a wrong count, since At(0) below relies on a circle being there.
    ASSERT_EQ(graphic->circles.Count(), row.circles) << row.name;
    if (row.circles > 0) {
        EXPECT_EQ(graphic->circles.At(0).x, row.circleX) << row.name;
        EXPECT_EQ(graphic->circles.At(0).y, row.circleY) << row.name;
        EXPECT_EQ(graphic->circles.At(0).radius, row.circleRadius) << row.name;
    }
}

}  // namespace

TEST_F(LoadGraphics, RegistersTheFourGraphicsInOrderAndReadsBothFonts) {
    for (const char* image : kImages) {
        WriteImage(image);
    }
    WriteFont("font.fnt", 20);
    WriteFont("fontsmall.fnt", 9);

    // The result is true on failure, so false means that everything needed was loaded.
    EXPECT_FALSE(loadGraphics(scene, kMaker, mainFont, smallFont));
    ASSERT_NE(mainFont, nullptr);
    ASSERT_NE(smallFont, nullptr);
    // The two heights differ so that fonts read from each other's file would be noticed.
    EXPECT_EQ(mainFont->GetHeight(), 20.0f);
    EXPECT_EQ(smallFont->GetHeight(), 9.0f);
    ASSERT_EQ(scene.GraphicCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ExpectComplete(scene.GraphicAt(i), kTable[i]);
    }
    EXPECT_EQ(scene.FindGraphic(kMaker), scene.GraphicAt(0));
}

TEST_F(LoadGraphics, MissingFontsLeaveEmptyFontsAndDoNotFail) {
    for (const char* image : kImages) {
        WriteImage(image);
    }
    EXPECT_FALSE(loadGraphics(scene, kMaker, mainFont, smallFont));
    ASSERT_NE(mainFont, nullptr);
    ASSERT_NE(smallFont, nullptr);
    // Without a file the font object still exists and can be asked for sizes; it has no glyphs, so
    // height and text width are both 0.
    EXPECT_EQ(mainFont->GetHeight(), 0.0f);
    EXPECT_EQ(smallFont->GetStringWidth("Bugs 5"), 0.0f);
    EXPECT_EQ(scene.GraphicCount(), 4);
}

TEST_F(LoadGraphics, AMissingImageFailsAfterTheGraphicsBeforeIt) {
    struct Case {
        int missing;  // index into kImages
    };
    // Each round writes the other three images again, so the one removed in the round before is
    // back. With index 2 missing, rows 0 and 1 must be complete, graphic 2 has no texture, and the
    // count is 3.
    for (const Case c : {Case{3}, Case{0}, Case{2}}) {
        SCOPED_TRACE(kImages[c.missing]);
        // A new scene for each round, as graphics left from the last one would spoil the count.
        DROM fresh;
        for (int i = 0; i < 4; ++i) {
            if (i == c.missing) {
                std::error_code ignored;
                fs::remove(fs::path("graphics") / kImages[i], ignored);
            } else {
                WriteImage(kImages[i]);
            }
        }
        EXPECT_TRUE(loadGraphics(fresh, kMaker, mainFont, smallFont));
        EXPECT_NE(mainFont, nullptr);
        EXPECT_NE(smallFont, nullptr);
        for (int i = 0; i < c.missing; ++i) {
            ExpectComplete(fresh.GraphicAt(i), kTable[i]);
        }
        // The failing graphic was registered before its texture was found missing; it gets
        // neither hot spot nor circle, and nothing after it is loaded.
        ASSERT_EQ(fresh.GraphicCount(), c.missing + 1);
        const DROM_GRAPHICS* failed = fresh.GraphicAt(c.missing);
        EXPECT_EQ(failed->sprite->GetTexture(), 0u);
        EXPECT_TRUE(failed->circles.Empty());
    }
}

// A picture smaller than one frame of its graphic is refused with a log line and then counts
// as missing: no frame is ever cut from pixels it does not have.
TEST_F(LoadGraphics, AnImageSmallerThanOneFrameCountsAsMissing) {
    struct Case {
        int image;  // index into kImages
        int width;
        int height;
    };
    // One side too short is enough for refusal: 368 x 45 is a single row short of the 46 x 46 bug
    // frame, and 23 x 24 a single column short of the 24 x 24 stone frame.
    for (const Case c : {Case{2, 1, 1}, Case{2, 368, 45}, Case{3, 23, 24}}) {
        SCOPED_TRACE(std::string(kImages[c.image]) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        DROM fresh;
        for (int i = 0; i < 4; ++i) {
            WriteImage(kImages[i]);
        }
        // Overwrites the full-sized picture just written, so this image is the only possible cause
        // of the failure.
        WriteImage(kImages[c.image], c.width, c.height);
        EXPECT_TRUE(loadGraphics(fresh, kMaker, mainFont, smallFont));
        // The same outcome as for a missing file: the refused graphic is the last one registered,
        // so refusing index 3 gives a count of 4.
        ASSERT_EQ(fresh.GraphicCount(), c.image + 1);
        EXPECT_EQ(fresh.GraphicAt(c.image)->sprite->GetTexture(), 0u);
    }
}

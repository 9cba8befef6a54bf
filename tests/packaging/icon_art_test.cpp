/*
 * Exercises the picture steps behind the icons on small made-up images whose results can be worked
 * out by hand. Byte pictures are cut from a strip and tinted, then turned into float images with
 * premultiplied linear colour, where scaling, blurring and layering take place, and finally turned
 * back into bytes. Solid supplies the input pictures, and TotalAlpha measures whether an operation
 * keeps the overall coverage.
 */
#include "tools/make_icons/icon_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "tools/make_icons/icon_image.h"

namespace {

// The colour arrives as 0xAARRGGBB but is stored in the order red, green, blue, alpha, so
// 0x80C8C8C8 becomes C8 C8 C8 80. A size of 0 x 0 gives a picture without bytes.
RgbaBytes Solid(int width, int height, std::uint32_t argb) {
    RgbaBytes picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        picture.bytes.push_back(static_cast<unsigned char>(argb >> 16));
        picture.bytes.push_back(static_cast<unsigned char>(argb >> 8));
        picture.bytes.push_back(static_cast<unsigned char>(argb));
        picture.bytes.push_back(static_cast<unsigned char>(argb >> 24));
    }
    return picture;
}

float TotalAlpha(const IconImage& image) {
    float sum = 0.0f;
    // Alpha is the fourth float of each pixel, hence the start at 3 and the step of 4. The sum
    // counts in fully covered pixels: two half-covered ones add up to 1.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        sum += image.pixels[i];
    }
    return sum;
}

TEST(ExtractFrame, CutsTheSquareFrameAtItsIndex) {
    // Eight 46x46 frames, as the bug strip has them; each frame's red value is its index.
    RgbaBytes strip = Solid(368, 46, 0xFF000000);
    for (int y = 0; y < 46; ++y) {
        for (int x = 0; x < 368; ++x) {
            // Only the red byte is written. Integer division numbers the frames: columns 0 to 45
            // give 0, and 46 to 91 give 1.
            strip.bytes[(static_cast<std::size_t>(y) * 368 + x) * 4] =
                static_cast<unsigned char>(x / 46);
        }
    }
    // The first, an inner and the last frame; 368 / 46 = 8 frames make 7 the highest index.
    for (int index : {0, 3, 7}) {
        RgbaBytes frame;
        std::string error;
        ASSERT_TRUE(ExtractFrame(strip, index, frame, error)) << error;
        EXPECT_EQ(frame.width, 46);
        EXPECT_EQ(frame.height, 46);
        ASSERT_EQ(frame.bytes.size(), 46u * 46u * 4u);
        for (std::size_t i = 0; i < frame.bytes.size(); i += 4) {
            ASSERT_EQ(frame.bytes[i], index) << "pixel " << i / 4 << " of frame " << index;
        }
    }
}

TEST(ExtractFrame, RefusesStripsWithoutTheFrame) {
    struct Case {
        const char* what;
        int width;
        int height;
        int index;
    };
    // A frame is as wide as the strip is high. Frame 8 would start at 8 * 46 = 368, just past the
    // last column, and a strip 40 wide cannot hold even one frame of 46.
    const Case cases[] = {
        {"past the last frame", 368, 46, 8},
        {"negative index", 368, 46, -1},
        {"narrower than one frame", 40, 46, 0},
        {"empty picture", 0, 0, 0},
    };
    for (const Case& c : cases) {
        RgbaBytes frame;
        std::string error;
        EXPECT_FALSE(ExtractFrame(Solid(c.width, c.height, 0xFFFFFFFF), c.index, frame, error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Tint, MultipliesEachChannelLikeTheGenes) {
    RgbaBytes picture = Solid(1, 1, 0xFFFFFFFF);
    Tint(picture, 0xFFF03070);
    EXPECT_EQ(picture.bytes, (std::vector<unsigned char>{0xF0, 0x30, 0x70, 0xFF}));

    picture = Solid(1, 1, 0x80C8C8C8);  // light grey, half transparent
    Tint(picture, 0xFFF03070);
    // 200 * 240 / 255 = 188.2, 200 * 48 / 255 = 37.6, 200 * 112 / 255 = 87.8; alpha kept.
    EXPECT_EQ(picture.bytes, (std::vector<unsigned char>{188, 38, 88, 0x80}));

    picture = Solid(1, 1, 0xFF000000);
    Tint(picture, 0xFFF03070);
    EXPECT_EQ(picture.bytes, (std::vector<unsigned char>{0, 0, 0, 0xFF}));
}

TEST(IconImage, RoundTripsThroughLinearLight) {
    RgbaBytes picture{256, 1, {}};
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<unsigned char>(v);
        // Every byte value occurs in each colour channel. Green runs against red and blue, so
        // mixing it up with either would show.
        picture.bytes.insert(picture.bytes.end(), {b, static_cast<unsigned char>(255 - v), b, 255});
    }
    EXPECT_EQ(ToRgbaBytes(FromRgbaBytes(picture)).bytes, picture.bytes);

    // Premultiplying must not lose the colour of a faint pixel, and a clear one stays black.
    const RgbaBytes faint = Solid(1, 1, 0x20F03070);
    const RgbaBytes back = ToRgbaBytes(FromRgbaBytes(faint));
    for (int c = 0; c < 4; ++c) {
        // A faint pixel passes through a multiplication and a division by its small alpha, so one
        // step of rounding is allowed here, unlike for the opaque pixels above.
        EXPECT_NEAR(back.bytes[c], faint.bytes[c], 1) << "channel " << c;
    }
    EXPECT_EQ(ToRgbaBytes(FromRgbaBytes(Solid(1, 1, 0x00FFFFFF))).bytes,
              (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST(RoundedTile, IsOpaqueInsideAndClearAtTheCornersAndMargin) {
    // With a size of 64 and a margin of 2, the tile covers pixels 2 to 61 on each axis. The colour
    // is given without alpha, and the inside comes out opaque.
    const IconImage tile = RoundedTile(64, 2, 12.0f, 0x304040);
    const RgbaBytes bytes = ToRgbaBytes(tile);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &bytes.bytes[(static_cast<std::size_t>(y) * 64 + x) * 4];
        return std::vector<unsigned char>(p, p + 4);
    };
    const std::vector<unsigned char> teal = {0x30, 0x40, 0x40, 0xFF};
    const std::vector<unsigned char> clear = {0, 0, 0, 0};
    EXPECT_EQ(pixel(32, 32), teal);
    EXPECT_EQ(pixel(32, 2), teal);   // first row inside the margin, middle of the edge
    EXPECT_EQ(pixel(61, 32), teal);  // last column inside the margin
    EXPECT_EQ(pixel(32, 1), clear);  // the margin
    EXPECT_EQ(pixel(62, 32), clear);
    EXPECT_EQ(pixel(2, 2), clear);  // rounded away
    EXPECT_EQ(pixel(61, 61), clear);
    // The rounded edge is anti-aliased: some pixel on the diagonal is partly covered.
    bool partial = false;
    // The walk begins at the first pixel inside the margin, which is already known to be clear,
    // and heads for the opaque middle, so it has to cross the rounded edge.
    for (int i = 2; i < 12; ++i) {
        const unsigned char alpha = pixel(i, i)[3];
        partial = partial || (alpha > 0 && alpha < 255);
    }
    EXPECT_TRUE(partial);
    // Four-fold symmetric.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Mirroring maps pixel 2 to 63 - 2 = 61. An edge placed half a pixel off would break
            // this equality.
            ASSERT_EQ(pixel(x, y), pixel(63 - x, y)) << x << "," << y;
            ASSERT_EQ(pixel(x, y), pixel(x, 63 - y)) << x << "," << y;
        }
    }
}

TEST(PlaceScaled, PutsTheSourcePointOnTheTargetPoint) {
    // A 10x10 opaque square in a 20x20 source, centred on (7, 9) rather than the middle.
    RgbaBytes source = Solid(20, 20, 0x00000000);
    for (int y = 4; y < 14; ++y) {
        // Columns 2 to 11 cover the span from 2 to 12, whose middle is 7; rows 4 to 13 likewise
        // have their middle at 9. Positions therefore count from pixel edges, not pixel centres.
        for (int x = 2; x < 12; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * 20 + x) * 4;
            source.bytes[at] = source.bytes[at + 1] = source.bytes[at + 2] = 200;
            source.bytes[at + 3] = 255;
        }
    }
    const IconImage image = FromRgbaBytes(source);
    struct Case {
        int size;
        float scale;
    };
    // Covers enlarging and shrinking. The square becomes 40, 8 and 120 pixels wide on canvases of
    // 64, 16 and 256, so it always fits and no coverage is cut off at the border.
    for (const Case c : {Case{64, 4.0f}, Case{16, 0.8f}, Case{256, 12.0f}}) {
        const float middle = static_cast<float>(c.size) * 0.5f;
        const IconImage placed = PlaceScaled(image, c.size, c.scale, 7.0f, 9.0f, middle, middle);
        const PixelBounds bounds = OpaqueBounds(placed, 0.5f);
        ASSERT_FALSE(bounds.empty) << c.size;
        EXPECT_NEAR((bounds.left + bounds.right) * 0.5f, middle, 1.0f) << c.size;
        EXPECT_NEAR((bounds.top + bounds.bottom) * 0.5f, middle, 1.0f) << c.size;
        EXPECT_NEAR(bounds.Width(), 10.0f * c.scale, 1.5f) << c.size;
        // Coverage is kept: the square's area scales with the square of the scale.
        EXPECT_NEAR(TotalAlpha(placed), 100.0f * c.scale * c.scale,
                    100.0f * c.scale * c.scale * 0.02f)
            << c.size;
        // The cubic filter's overshoot never leaves a broken premultiplied pixel.
        for (std::size_t i = 0; i < placed.pixels.size(); i += 4) {
            // In premultiplied form a colour value may not exceed its alpha; otherwise dividing by
            // alpha on the way back would give a channel brighter than full.
            const float* p = &placed.pixels[i];
            ASSERT_GE(p[3], 0.0f);
            ASSERT_LE(p[3], 1.0f);
            for (int ch = 0; ch < 3; ++ch) {
                ASSERT_GE(p[ch], 0.0f);
                ASSERT_LE(p[ch], p[3]);
            }
        }
    }
}

TEST(BoxBlur, SpreadsADotAndKeepsItsWeight) {
    // The dot has 10 pixels of room on every side, so the blur can spread without losing weight
    // over the border.
    IconImage image(21, 21);
    float* dot = image.At(10, 10);
    dot[0] = dot[1] = dot[2] = dot[3] = 1.0f;
    BoxBlur(image, 2);
    EXPECT_NEAR(TotalAlpha(image), 1.0f, 1e-4f);
    EXPECT_LT(image.At(10, 10)[3], 0.1f);
    EXPECT_GT(image.At(10, 10)[3], image.At(13, 10)[3]);
    // Three pixels away is beyond the reach of a single box of radius 2, so a value here shows
    // that the blur goes further than one such pass.
    EXPECT_GT(image.At(13, 10)[3], 0.0f);
    EXPECT_FLOAT_EQ(image.At(10, 13)[3], image.At(13, 10)[3]);

    IconImage untouched(3, 3);
    untouched.At(1, 1)[3] = 1.0f;
    const std::vector<float> before = untouched.pixels;
    // Radius 0 must leave the floats exactly as they were, not merely close.
    BoxBlur(untouched, 0);
    EXPECT_EQ(untouched.pixels, before);
}

TEST(Over, LayersPremultipliedColours) {
    IconImage bottom(1, 1);
    bottom.pixels = {0.2f, 0.4f, 0.6f, 1.0f};
    IconImage top(1, 1);
    top.pixels = {0.5f, 0.0f, 0.0f, 0.5f};  // half-covering pure red
    // The top layer is added to what it lets through of the bottom: red 0.5 + 0.2 * (1 - 0.5) =
    // 0.6, green 0.4 * 0.5 = 0.2, blue 0.6 * 0.5 = 0.3, and alpha 0.5 + 1 * 0.5 = 1. The top
    // colours are not multiplied by alpha again.
    Over(bottom, top);
    EXPECT_FLOAT_EQ(bottom.pixels[0], 0.6f);
    EXPECT_FLOAT_EQ(bottom.pixels[1], 0.2f);
    EXPECT_FLOAT_EQ(bottom.pixels[2], 0.3f);
    EXPECT_FLOAT_EQ(bottom.pixels[3], 1.0f);

    const std::vector<float> before = bottom.pixels;
    // A new image is fully clear, so laying it on top adds nothing and hides nothing.
    Over(bottom, IconImage(1, 1));
    EXPECT_EQ(bottom.pixels, before);
    Over(bottom, IconImage(2, 2));  // a layer of another size is ignored
    EXPECT_EQ(bottom.pixels, before);

    // The silhouette drops the colour and scales the alpha: 0.5 * 0.5 = 0.25.
    IconImage shade = Silhouette(top, 0.5f);
    EXPECT_EQ(shade.pixels, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.25f}));
}

}  // namespace

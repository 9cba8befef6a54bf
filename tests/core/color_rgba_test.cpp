/*
 * Checks that ColorRGBA splits a packed ARGB number into four floats and packs them back with
 * truncation, so that an unchanged colour survives the trip and repeated small changes still move
 * it.
 */
#include "core/color_rgba.h"

#include <gtest/gtest.h>

TEST(ColorRGBA, NewRecordIsAllZero) {
    ColorRGBA c;
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_EQ(c.ToARGB(), 0u);
}

TEST(ColorRGBA, SplitTakesAlphaFromTheTopByte) {
    const ColorRGBA c = ColorRGBA::FromARGB(0x80FF4000);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
}

TEST(ColorRGBA, SplitThenPackRoundTripsEveryByte) {
    for (std::uint32_t v = 0; v < 256; ++v) {
        // As v goes from 0 to 255, each of the four channels takes all 256 values; v = 1 gives
        // 0x01FE015B.
        const std::uint32_t argb = (v << 24) | ((255 - v) << 16) | (v << 8) | (v ^ 0x5A);
        EXPECT_EQ(ColorRGBA::FromARGB(argb).ToARGB(), argb) << v;
    }
}

TEST(ColorRGBA, PackTruncatesAndHoldsChannelsInRange) {
    struct Case {
        ColorRGBA colour;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {ColorRGBA(240.0f / 255.0f, 48.0f / 255.0f, 112.0f / 255.0f, 1.0f), 0xFFF03070},
        {ColorRGBA(0.999f, 0.0f, 0.0f, 1.0f), 0xFFFE0000},  // 254.7 truncates to 254
        {ColorRGBA(1.5f, -0.5f, 0.0f, 1.0f), 0xFFFF0000},   // held to 0..255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour.ToARGB(), c.expected);
    }
}

TEST(ColorRGBA, LogoFadeStepsAlphaDownByOneBytePerThousandth) {
    // A white colour read back each frame loses one alpha byte per 0.001 step.
    std::uint32_t argb = 0xFFFFFFFF;
    for (int frame = 0; frame < 3; ++frame) {
        ColorRGBA c = ColorRGBA::FromARGB(argb);
        c.a -= 0.001f;
        argb = c.ToARGB();
    }
    // Alpha 255 becomes 0.999 * 255 = 254.7 and is cut to 254; two more frames cut it to 253 and
    // 252, which is 0xFC.
    EXPECT_EQ(argb, 0xFCFFFFFFu);
}

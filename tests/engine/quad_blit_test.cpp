// The blend of upright sprites and glyphs, pixel for pixel against pixman itself: the same
// texels, scaled, shrunk, mirrored, cut by the texture's edges, offset and tinted, over a frame
// of every kind of pixel, must give exactly what pixman's OVER with a nearest texel gives of a
// copy tinted by pixman.
#include "engine/quad_blit.h"

#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "core/random_source.h"

namespace {

constexpr int kTexWidth = 13;
constexpr int kTexHeight = 9;
constexpr int kFrame = 40;

// 0..most, uniformly.
std::uint32_t Draw(UniformRandomSource& random, std::uint32_t most) {
    return static_cast<std::uint32_t>(random.Between(0, most));
}

// Premultiplied texels with every kind of alpha: none, full and in between.
std::vector<std::uint32_t> MakeTexels(UniformRandomSource& random) {
    std::vector<std::uint32_t> texels(kTexWidth * kTexHeight);
    for (std::uint32_t& texel : texels) {
        const std::uint32_t kind = Draw(random, 3);
        const std::uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : Draw(random, 255);
        const auto channel = [&] { return a == 0 ? 0u : Draw(random, a); };
        texel = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
    }
    return texels;
}

// A frame as the game clears it (alpha 0 beside colour) with drawn pixels here and there.
std::vector<std::uint32_t> MakeFrame(UniformRandomSource& random) {
    std::vector<std::uint32_t> frame(kFrame * kFrame, 0x00304040u);
    for (std::uint32_t& pixel : frame) {
        if (Draw(random, 2) == 0) {
            pixel = 0xFF000000u | Draw(random, 0xFFFFFFu);
        }
    }
    return frame;
}

struct Case {
    const char* name;
    // The transform's diagonal and offset, 16.16, and where on the frame it lands.
    pixman_fixed_t a;
    pixman_fixed_t c;
    pixman_fixed_t e;
    pixman_fixed_t f;
    int left;
    int top;
    int width;
    int height;
    // The sprite's colour; white draws the texels as they are.
    std::uint32_t tint = 0xFFFFFFu;
};

// The texels tinted as the painter tints a copy of them for pixman: through a one-pixel mask
// of the colour, channel by channel.
std::vector<std::uint32_t> TintedByPixman(std::vector<std::uint32_t> texels, std::uint32_t tint) {
    std::vector<std::uint32_t> out(texels.size());
    std::uint32_t maskPixel = 0xFF000000u | tint;
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexWidth, kTexHeight,
                                                      texels.data(), kTexWidth * 4);
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &maskPixel, 4);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexWidth, kTexHeight, out.data(), kTexWidth * 4);
    pixman_image_set_repeat(mask, PIXMAN_REPEAT_NORMAL);
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, source, mask, target, 0, 0, 0, 0, 0, 0, kTexWidth,
                             kTexHeight);
    pixman_image_unref(source);
    pixman_image_unref(mask);
    pixman_image_unref(target);
    return out;
}

TEST(QuadBlitTest, BlendsExactlyAsPixmansNearestOver) {
    const pixman_fixed_t one = pixman_fixed_1;
    const Case cases[] = {
        {"one to one", one, 0, one, 0, 3, 4, kTexWidth, kTexHeight},
        {"one to one, half a texel on", one, one / 2 + 1, one, one / 2, 3, 4, kTexWidth,
         kTexHeight},
        {"enlarged", one / 3, 0, one / 2, 0, 0, 0, 39, 18},
        {"shrunk", one * 2 + 777, 5, one * 3 / 2, 9, 10, 10, 7, 6},
        {"mirrored", -one * 3 / 4, kTexWidth * one, one, 0, 5, 5, 17, 9},
        {"upside down", one, 0, -one, kTexHeight * one, 2, 20, kTexWidth, kTexHeight},
        {"reaching past the texels", one, -4 * one, one, -3 * one, 0, 0, 30, 20},
        {"on texel edges", one / 2, 0, one / 4, 0, 1, 1, 26, 36},
        {"tinted, one to one", one, 0, one, 0, 3, 4, kTexWidth, kTexHeight, 0x40C0FFu},
        {"tinted, enlarged", one / 3, 0, one / 2, 0, 0, 0, 39, 18, 0x308050u},
        {"tinted black, mirrored", -one, kTexWidth * one, one, 0, 5, 5, 13, 9, 0x000000u},
        // Rows of one to three pixels, and rows ending in one to three after groups of four,
        // at the frame's left edge (nothing before them to reach back over) and inside it.
        {"one wide, at the left edge", one, 0, one, 0, 0, 2, 1, 5},
        {"two wide, at the left edge, tinted", one, 3 * one, one, 0, 0, 2, 2, 5, 0x40C0FFu},
        {"three wide, at the left edge, enlarged", one / 2, 0, one, 0, 0, 30, 3, 9},
        {"one wide", one, 4 * one, one, 0, 9, 0, 1, kTexHeight},
        {"two wide, shrunk, tinted", one * 3, 0, one, 0, 1, 1, 2, 9, 0x308050u},
        {"three wide, mirrored, at the right edge", -one, 3 * one, one, 0, 37, 31, 3, 9},
        {"five wide at the left edge", one, 0, one, 0, 0, 12, 5, 9},
        {"six wide, tinted", one, 0, one, 0, 7, 12, 6, 9, 0xFF2010u},
        {"seven wide at the right edge, enlarged", one / 2, 0, one, 0, kFrame - 7, 31, 7, 9},
    };
    for (const QuadBlit::Lanes lanes : {QuadBlit::Lanes::Widest, QuadBlit::Lanes::Four}) {
        UniformRandomSource random(31);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(lanes == QuadBlit::Lanes::Four ? "four at a time" : "widest");
            std::vector<std::uint32_t> texels = MakeTexels(random);
            std::vector<std::uint32_t> expected = MakeFrame(random);
            std::vector<std::uint32_t> actual = expected;
            std::vector<std::uint32_t> tinted = TintedByPixman(texels, c.tint);

            pixman_image_t* source = pixman_image_create_bits(
                PIXMAN_a8r8g8b8, kTexWidth, kTexHeight, tinted.data(), kTexWidth * 4);
            pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrame, kFrame,
                                                              expected.data(), kFrame * 4);
            ASSERT_NE(source, nullptr);
            ASSERT_NE(target, nullptr);
            pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_transform_t transform = {{{c.a, 0, c.c}, {0, c.e, c.f}, {0, 0, one}}};
            pixman_image_set_transform(source, &transform);
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, c.left,
                                     c.top, c.width, c.height);
            pixman_image_unref(source);
            pixman_image_unref(target);

            pixman_vector_t first = {{one / 2, one / 2, one}};
            ASSERT_TRUE(pixman_transform_point_3d(&transform, &first));
            const QuadBlit::Walk walk{std::int64_t{first.vector[0]} - pixman_fixed_e, c.a,
                                      std::int64_t{first.vector[1]} - pixman_fixed_e, c.e};
            QuadBlit::Over(QuadBlit::Texels{texels.data(), kTexWidth, kTexWidth, kTexHeight},
                           QuadBlit::Pixels{actual.data(), kFrame}, c.left, c.top, c.width,
                           c.height, walk, c.tint, lanes);
            int differing = 0;
            for (std::size_t i = 0; i < actual.size(); ++i) {
                if (actual[i] != expected[i] && differing++ < 5) {
                    ADD_FAILURE() << "pixel (" << i % kFrame << ", " << i / kFrame
                                  << "): " << std::hex << actual[i] << " instead of "
                                  << expected[i];
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

// Nothing is drawn from or into missing pixels, and an empty area draws nothing.
TEST(QuadBlitTest, MissingPixelsOrAnEmptyAreaDrawNothing) {
    std::vector<std::uint32_t> frame(16, 0x00304040u);
    const std::vector<std::uint32_t> before = frame;
    const std::uint32_t texel = 0xFFFFFFFFu;
    const QuadBlit::Walk walk{0, pixman_fixed_1, 0, pixman_fixed_1};
    QuadBlit::Over(QuadBlit::Texels{nullptr, 1, 1, 1}, QuadBlit::Pixels{frame.data(), 4}, 0, 0, 4,
                   4, walk);
    QuadBlit::Over(QuadBlit::Texels{&texel, 1, 1, 1}, QuadBlit::Pixels{frame.data(), 4}, 0, 0, 0, 4,
                   walk);
    QuadBlit::Over(QuadBlit::Texels{&texel, 1, 0, 1}, QuadBlit::Pixels{frame.data(), 4}, 0, 0, 4, 4,
                   walk);
    EXPECT_EQ(frame, before);
}

}  // namespace

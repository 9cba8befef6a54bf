// QuadBlit: puts the texels of an upright sprite or glyph down on the frame, nearest texel,
// alpha-blended over what is there, by exactly the arithmetic of pixman's OVER with a nearest
// texel: the same texel for each pixel, the same rounding, the same pixels untouched. A frame
// holds thousands of small quads, and pixman's set-up for each of them (a transform checked,
// regions cut, a path looked up) costs more than the few hundred pixels each one covers.
#pragma once

#include <cstdint>

namespace QuadBlit {

// Premultiplied a8r8g8b8 texels, `stride` texels from one row to the next.
struct Texels {
    const std::uint32_t* bits = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// Premultiplied a8r8g8b8 pixels of the frame, `stride` pixels from one row to the next.
struct Pixels {
    std::uint32_t* bits = nullptr;
    int stride = 0;
};

// The texels of each pixel in 16.16 fixed point: pixel (left + i, top + j) shows texel
// ((x + i * stepX) >> 16, (y + j * stepY) >> 16); one outside the texels shows nothing.
struct Walk {
    std::int64_t x = 0;
    std::int64_t stepX = 0;
    std::int64_t y = 0;
    std::int64_t stepY = 0;
};

// Blends the texels over the pixels [left, left + width) x [top, top + height), which must
// lie inside the frame (up to three pixels just before a row's last ones may be read and
// written back unchanged, where they are in the frame too): each channel becomes the texel's plus
// the pixel's times (255 - the texel's alpha) / 255, rounded as pixman rounds, at most 255. With a
// `tint` (its red, green and blue; white is none) each texel's colour channels are first multiplied
// by the tint's, as pixman tints a copy of them through a mask of that colour, its alpha kept: one
// texture serves every colour, where copies per colour would not stay in the processor's cache.
// How many pixels are blended at once: eight where the processor has AVX2, else four; the
// pixels are the same either way.
enum class Lanes { Widest, Four };

void Over(const Texels& texels, const Pixels& pixels, int left, int top, int width, int height,
          const Walk& walk, std::uint32_t tint = 0xFFFFFFu, Lanes lanes = Lanes::Widest);

// x * y / 255 for bytes, rounded as pixman rounds.
inline std::uint32_t Multiply(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 0x80u;
    return (t + (t >> 8)) >> 8;
}

// One texel's colour channels times the tint's, its alpha kept.
inline std::uint32_t TintPixel(std::uint32_t texel, std::uint32_t tint) {
    std::uint32_t out = texel & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= Multiply((texel >> shift) & 0xFFu, (tint >> shift) & 0xFFu) << shift;
    }
    return out;
}

// One pixel blended as Over does it: two channels at a time, each exactly as pixman
// multiplies (x * y + 128, plus that over 256, over 256) and adds (at most 255).
inline std::uint32_t OverPixel(std::uint32_t source, std::uint32_t destination) {
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    const std::uint32_t keep = 255u - (source >> 24);
    const auto blend = [keep](std::uint32_t d, std::uint32_t s) {
        std::uint32_t t = (d & kLanes) * keep + 0x00800080u;
        t = ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
        t += s & kLanes;
        t |= 0x10000100u - ((t >> 8) & kLanes);
        return t & kLanes;
    };
    return blend(destination, source) | (blend(destination >> 8, source >> 8) << 8);
}

}  // namespace QuadBlit

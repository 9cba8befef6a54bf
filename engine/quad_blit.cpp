#include "engine/quad_blit.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QuadBlit {

namespace {

// The pixels [first, last) of a walk along a row whose texel is inside 0..count-1: the texel
// of pixel i is (x + i * step) >> 16.
void Inside(std::int64_t x, std::int64_t step, int count, int width, int& first, int& last) {
    first = 0;
    last = width;
    const std::int64_t low = 0;
    const std::int64_t high = static_cast<std::int64_t>(count) << 16;  // first x past the end
    // Moves `first` on while the texel is outside, and `last` back likewise: a walk is
    // monotonic, so what stays between is inside.
    const auto outside = [&](int i) {
        const std::int64_t at = x + static_cast<std::int64_t>(i) * step;
        return at < low || at >= high;
    };
    if (step == 0) {
        if (outside(0)) {
            last = 0;
        }
        return;
    }
    // The crossings, worked out and then checked a pixel either way against rounding.
    const std::int64_t entry = step > 0 ? low : high - 1;
    const std::int64_t exit = step > 0 ? high - 1 : low;
    std::int64_t from = (entry - x) / step;
    std::int64_t to = (exit - x) / step + 1;
    from = std::clamp<std::int64_t>(from, 0, width);
    to = std::clamp<std::int64_t>(to, 0, width);
    first = static_cast<int>(from);
    last = static_cast<int>(to);
    while (first > 0 && !outside(first - 1)) {
        --first;
    }
    while (first < last && outside(first)) {
        ++first;
    }
    while (last < width && !outside(last)) {
        ++last;
    }
    while (last > first && outside(last - 1)) {
        --last;
    }
}

#if defined(__SSE2__)
// Four pixels blended as OverPixel blends one, by the very steps of pixman's own SSE2 code:
// each channel widened to 16 bits, times 255 less its texel's alpha, plus 128, times 257 over
// 65536 (the same as adding the high byte and dropping one), then added to the texel's,
// saturating.
inline __m128i Over4(__m128i source, __m128i destination) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i spread = _mm_set1_epi16(0x0101);
    const auto alphas = [](__m128i pixels) {
        pixels = _mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_shufflehi_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3));
    };
    const auto scaled = [&](__m128i texels, __m128i pixels) {
        const __m128i keep = _mm_xor_si128(alphas(texels), full);
        const __m128i product = _mm_adds_epu16(_mm_mullo_epi16(pixels, keep), half);
        return _mm_mulhi_epu16(product, spread);
    };
    const __m128i low =
        scaled(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero));
    const __m128i high =
        scaled(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero));
    return _mm_adds_epu8(source, _mm_packus_epi16(low, high));
}

// Four texels' colour channels times the tint's (16-bit lanes: blue, green, red, 255 for
// each of two texels), as pixman multiplies them.
inline __m128i Tint4(__m128i texels, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i spread = _mm_set1_epi16(0x0101);
    const auto times = [&](__m128i lanes) {
        return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(lanes, tint), half), spread);
    };
    return _mm_packus_epi16(times(_mm_unpacklo_epi8(texels, zero)),
                            times(_mm_unpackhi_epi8(texels, zero)));
}

// Four texels at once: nothing when all are clear, the texels when all are opaque.
inline void Put4(__m128i texels, std::uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(texels, zero)) == 0xFFFF) {
        return;
    }
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(texels, opaque), opaque)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), texels);
        return;
    }
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Over4(texels, pixels));
}
#endif

// Blends one row; `tint` is white for texels taken as they are. `reachBack` tells that the
// four pixels ending at `out + last` are all in the frame.
void BlendRow(const std::uint32_t* source, std::uint32_t* out, int first, int last, std::int64_t x,
              std::int64_t step, std::uint32_t tint, bool reachBack) {
    const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
    const auto texelAt = [&](std::int64_t at) {
        const std::uint32_t texel = source[at >> 16];
        return tinted ? TintPixel(texel, tint) : texel;
    };
    int i = first;
    std::int64_t at = x + static_cast<std::int64_t>(first) * step;
#if defined(__SSE2__)
    const auto channel = [tint](int shift) { return static_cast<short>((tint >> shift) & 0xFFu); };
    const __m128i tintLanes = _mm_setr_epi16(channel(0), channel(8), channel(16), 0xFF, channel(0),
                                             channel(8), channel(16), 0xFF);
    for (; i + 4 <= last; i += 4) {
        __m128i texels;
        if (step == 0x10000) {
            // One texel a pixel: four neighbours in one load.
            texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + (at >> 16)));
        } else {
            texels = _mm_setr_epi32(static_cast<int>(source[at >> 16]),
                                    static_cast<int>(source[(at + step) >> 16]),
                                    static_cast<int>(source[(at + 2 * step) >> 16]),
                                    static_cast<int>(source[(at + 3 * step) >> 16]));
        }
        at += 4 * step;
        Put4(tinted ? Tint4(texels, tintLanes) : texels, out + i);
    }
    if (i < last && reachBack) {
        // The last one to three pixels as four, the four ending where the row does: the
        // pixels before them take a clear texel, which leaves any pixel exactly as it is.
        alignas(16) std::uint32_t lanes[4] = {0, 0, 0, 0};
        const int base = last - 4;
        for (; i < last; ++i, at += step) {
            lanes[i - base] = source[at >> 16];
        }
        const __m128i texels = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
        Put4(tinted ? Tint4(texels, tintLanes) : texels, out + base);
        return;
    }
#else
    static_cast<void>(reachBack);
#endif
    for (; i < last; ++i, at += step) {
        out[i] = OverPixel(texelAt(at), out[i]);
    }
}

}  // namespace

void Over(const Texels& texels, const Pixels& pixels, int left, int top, int width, int height,
          const Walk& walk, std::uint32_t tint) {
    if (texels.bits == nullptr || pixels.bits == nullptr || width <= 0 || height <= 0 ||
        texels.width <= 0 || texels.height <= 0) {
        return;
    }
    // No texel, no change: the pixels whose texel is outside stay as they are.
    int first = 0;
    int last = 0;
    Inside(walk.x, walk.stepX, texels.width, width, first, last);
    if (first >= last) {
        return;
    }
    const auto texelsHigh = static_cast<std::uint64_t>(texels.height);
    std::int64_t y = walk.y;
    for (int j = 0; j < height; ++j, y += walk.stepY) {
        const std::int64_t row = y >> 16;
        if (static_cast<std::uint64_t>(row) >= texelsHigh) {
            continue;
        }
        BlendRow(texels.bits + static_cast<std::ptrdiff_t>(row) * texels.stride,
                 pixels.bits + static_cast<std::ptrdiff_t>(top + j) * pixels.stride + left, first,
                 last, walk.x, walk.stepX, tint, left + last >= 4);
    }
}

}  // namespace QuadBlit

#include "engine/quad_blit.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

// Blends the pixels [i, last) of a row, the first of them showing the texel at `at`; `tint`
// is white for texels taken as they are. `reachBack` tells that the four pixels ending at
// `out + last` are all in the frame.
__attribute__((always_inline)) inline void BlendFrom(const std::uint32_t* source,
                                                     std::uint32_t* out, int i, int last,
                                                     std::int64_t at, std::int64_t step,
                                                     std::uint32_t tint, bool reachBack) {
    const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
    const auto texelAt = [&](std::int64_t where) {
        const std::uint32_t texel = source[where >> 16];
        return tinted ? TintPixel(texel, tint) : texel;
    };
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

// One row, four pixels at a time.
inline void BlendRow(const std::uint32_t* source, std::uint32_t* out, int first, int last,
                     std::int64_t x, std::int64_t step, std::uint32_t tint, bool reachBack) {
    BlendFrom(source, out, first, last, x + static_cast<std::int64_t>(first) * step, step, tint,
              reachBack);
}

// Every row of a quad whose pixels [first, last) of each row show texels, four at a time.
void Rows(const Texels& texels, const Pixels& pixels, int left, int top, int height, int first,
          int last, const Walk& walk, std::uint32_t tint) {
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

#if defined(__x86_64__) && defined(__GNUC__)
#define ZEMA_QUAD_BLIT_WIDE 1
// The same steps eight pixels at a time, on processors with AVX2: each 128-bit half does
// exactly what Over4, Tint4 and Put4 do.

// Sixteen-bit pixels times 255 less their texels' alpha, rounded as pixman rounds.
__attribute__((target("avx2"))) inline __m256i Scaled8(__m256i texels, __m256i pixels) {
    __m256i alphas = _mm256_shufflelo_epi16(texels, _MM_SHUFFLE(3, 3, 3, 3));
    alphas = _mm256_shufflehi_epi16(alphas, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i keep = _mm256_xor_si256(alphas, _mm256_set1_epi16(0xFF));
    const __m256i product =
        _mm256_adds_epu16(_mm256_mullo_epi16(pixels, keep), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(product, _mm256_set1_epi16(0x0101));
}

__attribute__((target("avx2"))) inline __m256i Over8(__m256i source, __m256i destination) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low =
        Scaled8(_mm256_unpacklo_epi8(source, zero), _mm256_unpacklo_epi8(destination, zero));
    const __m256i high =
        Scaled8(_mm256_unpackhi_epi8(source, zero), _mm256_unpackhi_epi8(destination, zero));
    return _mm256_adds_epu8(source, _mm256_packus_epi16(low, high));
}

// Sixteen-bit channels times the tint's, rounded as pixman rounds.
__attribute__((target("avx2"))) inline __m256i Times8(__m256i lanes, __m256i tint) {
    const __m256i product =
        _mm256_adds_epu16(_mm256_mullo_epi16(lanes, tint), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(product, _mm256_set1_epi16(0x0101));
}

__attribute__((target("avx2"))) inline __m256i Tint8(__m256i texels, __m256i tint) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(Times8(_mm256_unpacklo_epi8(texels, zero), tint),
                               Times8(_mm256_unpackhi_epi8(texels, zero), tint));
}

__attribute__((target("avx2"))) inline void Put8(__m256i texels, std::uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(texels, zero)) == -1) {
        return;
    }
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(texels, opaque), opaque)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), texels);
        return;
    }
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Over8(texels, pixels));
}

// One row, eight pixels at a time, then four, then the last few.
__attribute__((target("avx2"))) inline void BlendRowWide(const std::uint32_t* source,
                                                         std::uint32_t* out, int first, int last,
                                                         std::int64_t x, std::int64_t step,
                                                         std::uint32_t tint, bool reachBack) {
    const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
    const auto channel = [tint](int shift) { return static_cast<short>((tint >> shift) & 0xFFu); };
    const __m256i tintLanes = _mm256_setr_epi16(
        channel(0), channel(8), channel(16), 0xFF, channel(0), channel(8), channel(16), 0xFF,
        channel(0), channel(8), channel(16), 0xFF, channel(0), channel(8), channel(16), 0xFF);
    const auto s = static_cast<int>(step);
    const __m256i steps = _mm256_setr_epi32(0, s, 2 * s, 3 * s, 4 * s, 5 * s, 6 * s, 7 * s);
    int i = first;
    std::int64_t at = x + static_cast<std::int64_t>(first) * step;
    for (; i + 8 <= last; i += 8) {
        __m256i texels;
        if (step == 0x10000) {
            texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + (at >> 16)));
        } else {
            // Eight texels fetched at once; the walk lies inside the texels, whose places fit
            // in 32 bits (checked by the caller).
            const __m256i places = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(at)), steps);
            texels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(source),
                                            _mm256_srli_epi32(places, 16), 4);
        }
        at += 8 * step;
        Put8(tinted ? Tint8(texels, tintLanes) : texels, out + i);
    }
    BlendFrom(source, out, i, last, at, step, tint, reachBack);
}

// The same eight at a time.
__attribute__((target("avx2"))) void RowsWide(const Texels& texels, const Pixels& pixels, int left,
                                              int top, int height, int first, int last,
                                              const Walk& walk, std::uint32_t tint) {
    const auto texelsHigh = static_cast<std::uint64_t>(texels.height);
    std::int64_t y = walk.y;
    for (int j = 0; j < height; ++j, y += walk.stepY) {
        const std::int64_t row = y >> 16;
        if (static_cast<std::uint64_t>(row) >= texelsHigh) {
            continue;
        }
        BlendRowWide(texels.bits + static_cast<std::ptrdiff_t>(row) * texels.stride,
                     pixels.bits + static_cast<std::ptrdiff_t>(top + j) * pixels.stride + left,
                     first, last, walk.x, walk.stepX, tint, left + last >= 4);
    }
}

bool WideLanes() {
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
}
#endif

}  // namespace

void Over(const Texels& texels, const Pixels& pixels, int left, int top, int width, int height,
          const Walk& walk, std::uint32_t tint, Lanes lanes) {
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
#if defined(ZEMA_QUAD_BLIT_WIDE)
    // Eight texel places in 32 bits each: a texture narrower than 32,768 texels and steps
    // of less than 4,096 texels.
    const bool narrow =
        texels.width < (1 << 15) && walk.stepX > -(1 << 28) && walk.stepX < (1 << 28);
    if (lanes == Lanes::Widest && narrow && WideLanes()) {
        RowsWide(texels, pixels, left, top, height, first, last, walk, tint);
        return;
    }
#else
    static_cast<void>(lanes);
#endif
    Rows(texels, pixels, left, top, height, first, last, walk, tint);
}

}  // namespace QuadBlit

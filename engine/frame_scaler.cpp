/*
 * Shrinks or enlarges a 32-bit picture in two passes, first across and then down, by weighted
 * averages. Axis::Plan turns a pair of sizes into a run of source pixels and weights for each
 * result pixel. Scale applies one plan per direction, with rows_ carrying the half-finished
 * picture from the first pass to the second. Channels are summed two at a time inside one 32-bit
 * word, which works only because the weights of a result pixel add up to exactly 256.
 */
#include "engine/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kEven = 0x00FF00FFu;
// Half of 256 in each of two 16-bit lanes: rounds a weighted sum to the nearest level.
constexpr std::uint32_t kHalf = 0x00800080u;

const std::uint32_t* Row(const std::uint32_t* pixels, int strideBytes, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * strideBytes);
}

// Two channels summed in 16-bit lanes: with weights summing to 256, each lane stays below 2^16.
std::uint32_t Join(std::uint32_t even, std::uint32_t odd) {
    // The even sum is rounded and shifted down by 8. The odd sum stays where it is, since its
    // results already sit in the high byte of each lane, where channels 1 and 3 belong. The
    // largest lane is 255 * 256 + 128 = 65408, so rounding carries nothing into the next one.
    return (((even + kHalf) >> 8) & kEven) | ((odd + kHalf) & ~kEven);
}

}  // namespace

void FrameScaler::Axis::Plan(int sourceSize, int outSize) {
    if (from == sourceSize && to == outSize) {
        return;
    }
    from = sourceSize;
    to = outSize;
    first.assign(static_cast<std::size_t>(outSize), 0);
    start.assign(static_cast<std::size_t>(outSize) + 1, 0);
    weights.clear();
    // Lengths in units of 1/outSize of a source pixel: result pixel i covers
    // [i * sourceSize, (i + 1) * sourceSize), source pixel s covers [s * outSize, (s + 1) *
    // outSize).
    const long long span = sourceSize;
    for (int i = 0; i < outSize; ++i) {
        const long long begin = i * span;
        const long long end = begin + span;
        const int firstSource = static_cast<int>(begin / outSize);
        first[static_cast<std::size_t>(i)] = firstSource;
        start[static_cast<std::size_t>(i)] = weights.size();
        // Going from 3 pixels to 2, result pixel 0 covers [0, 3): source pixel 0 overlaps it by 2
        // and source pixel 1 by 1. The running totals are (512 + 1) / 3 = 171 and (768 + 1) / 3 =
        // 256, so the weights are 171 and 85.
        long long covered = 0;
        int given = 0;
        for (int s = firstSource; static_cast<long long>(s) * outSize < end && s < sourceSize;
             ++s) {
            const long long overlap = std::min(end, (s + 1LL) * outSize) -
                                      std::max(begin, static_cast<long long>(s) * outSize);
            covered += overlap;
            // Rounded running totals, so the weights sum to exactly 256.
            const int total = static_cast<int>((covered * 256 + span / 2) / span);
            weights.push_back(static_cast<std::uint16_t>(total - given));
            given = total;
        }
    }
    start[static_cast<std::size_t>(outSize)] = weights.size();
}

void FrameScaler::Scale(const std::uint32_t* source, int width, int height, int strideBytes,
                        int outWidth, int outHeight) {
    if (source == nullptr || width < 1 || height < 1 || outWidth < 1 || outHeight < 1) {
        outWidth_ = 0;
        outHeight_ = 0;
        out_.clear();
        return;
    }
    across_.Plan(width, outWidth);
    down_.Plan(height, outHeight);
    outWidth_ = outWidth;
    outHeight_ = outHeight;
    const auto w = static_cast<std::size_t>(outWidth);
    rows_.resize(w * static_cast<std::size_t>(height));
    out_.resize(w * static_cast<std::size_t>(outHeight));
    sumEven_.resize(w);
    sumOdd_.resize(w);

    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = Row(source, strideBytes, y);
        std::uint32_t* row = rows_.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t* taps = in + across_.first[x];
            const std::uint16_t* weight = across_.weights.data() + across_.start[x];
            const std::size_t count = across_.start[x + 1] - across_.start[x];
            // A single tap has weight 256, for which Join would give the pixel back unchanged, so
            // a plain copy yields the same picture for less work.
            if (count == 1) {
                row[x] = taps[0];
                continue;
            }
            std::uint32_t even = 0;
            std::uint32_t odd = 0;
            for (std::size_t t = 0; t < count; ++t) {
                even += (taps[t] & kEven) * weight[t];
                odd += ((taps[t] >> 8) & kEven) * weight[t];
            }
            row[x] = Join(even, odd);
        }
    }

    for (int y = 0; y < outHeight; ++y) {
        std::uint32_t* out = out_.data() + static_cast<std::size_t>(y) * w;
        const auto index = static_cast<std::size_t>(y);
        const std::size_t count = down_.start[index + 1] - down_.start[index];
        const std::uint32_t* top = rows_.data() + static_cast<std::size_t>(down_.first[index]) * w;
        if (count == 1) {
            std::memcpy(out, top, w * sizeof(std::uint32_t));
            continue;
        }
        std::fill(sumEven_.begin(), sumEven_.end(), 0u);
        std::fill(sumOdd_.begin(), sumOdd_.end(), 0u);
        // Whole rows are added one after another rather than column by column, so memory is read
        // in order; sumEven_ and sumOdd_ keep the unrounded lanes until the last row is in.
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t weight = down_.weights[down_.start[index] + t];
            const std::uint32_t* row = top + t * w;
            for (std::size_t x = 0; x < w; ++x) {
                sumEven_[x] += (row[x] & kEven) * weight;
                sumOdd_[x] += ((row[x] >> 8) & kEven) * weight;
            }
        }
        for (std::size_t x = 0; x < w; ++x) {
            out[x] = Join(sumEven_[x], sumOdd_[x]);
        }
    }
}

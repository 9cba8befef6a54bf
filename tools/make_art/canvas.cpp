/*
 * Paints shapes onto a grid of premultiplied samples and averages that grid into straight-alpha
 * pixels. Fill tests sample centres against a shape and blends the paint over what earlier fills
 * left there, so the order of the fills is the stacking order. Resolve leaves the samples as they
 * are, divides the summed colour by the summed alpha, and finally spreads colour into transparent
 * pixels near the drawing.
 */
#include "tools/make_art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The cast cuts off the fraction, so adding 0.5 first rounds to the nearest byte: 0.5 becomes 128.
// The clamp keeps 1.0, which would reach 255.5, within a byte.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Gives each transparent pixel the average colour of its coloured neighbours, a few rings deep.
void BleedColour(Image& image) {
    std::vector<bool> coloured(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            coloured[static_cast<std::size_t>(y) * image.width + x] = image.At(x, y)[3] > 0;
        }
    }
    constexpr int kRings = 3;
    for (int ring = 0; ring < kRings; ++ring) {
        // New marks go into a copy. If they went into coloured itself, a pixel filled in this ring
        // would feed the next pixel of the same ring, and colour would run along the scan
        // direction.
        std::vector<bool> next = coloured;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (coloured[static_cast<std::size_t>(y) * image.width + x]) {
                    continue;
                }
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height ||
                            !coloured[static_cast<std::size_t>(ny) * image.width + nx]) {
                            continue;
                        }
                        for (int c = 0; c < 3; ++c) {
                            sum[c] += image.At(nx, ny)[c];
                        }
                        ++count;
                    }
                }
                if (count > 0) {
                    for (int c = 0; c < 3; ++c) {
                        // Alpha stays 0, so the pixel remains invisible; its colour matters when a
                        // scaler averages it with visible pixels.
                        image.At(x, y)[c] = static_cast<std::uint8_t>(sum[c] / count);
                    }
                    next[static_cast<std::size_t>(y) * image.width + x] = true;
                }
            }
        }
        coloured = std::move(next);
    }
}

}  // namespace

Paint Solid(Rgba colour) {
    return [colour](Vec2) { return colour; };
}

// Negative sizes become 0, which gives an empty grid. samples_ is sized from width_ and height_,
// so it must stay declared after them.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      samples_(static_cast<std::size_t>(width_) * height_ * kSamples * kSamples) {}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    const int cols = width_ * kSamples;
    const int rows = height_ * kSamples;
    const float step = 1.0f / kSamples;
    // Turns a pixel coordinate into a sample index, clamped to the grid so that the loops below
    // never index outside samples_.
    const auto firstSample = [&](float v, int limit) {
        return std::clamp(static_cast<int>(std::floor(v * kSamples)), 0, limit);
    };
    const int sx0 = firstSample(shape.bounds.x0, cols);
    const int sy0 = firstSample(shape.bounds.y0, rows);
    // The end index is exclusive, hence the extra step: an edge at 2.0 gives floor(2.25 * 4) = 9,
    // so sample 8 is still tested.
    const int sx1 = firstSample(shape.bounds.x1 + step, cols);
    const int sy1 = firstSample(shape.bounds.y1 + step, rows);
    for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
            // Samples are taken at their centres: index 5 lies at 5.5 * 0.25 = 1.375 pixels.
            const Vec2 p{(static_cast<float>(sx) + 0.5f) * step,
                         (static_cast<float>(sy) + 0.5f) * step};
            if (!shape.Contains(p)) {
                continue;
            }
            const Rgba c = paint(p);
            const float a = Clamp01(c.a);
            Premultiplied& d = samples_[static_cast<std::size_t>(sy) * cols + sx];
            // Source-over blending with premultiplied colour; half-opaque white on an empty sample
            // leaves 0.5 in all four channels.
            d.r = Clamp01(c.r) * a + d.r * (1.0f - a);
            d.g = Clamp01(c.g) * a + d.g * (1.0f - a);
            d.b = Clamp01(c.b) * a + d.b * (1.0f - a);
            d.a = a + d.a * (1.0f - a);
        }
    }
}

Image Canvas::Resolve() const {
    Image out(width_, height_);
    const int cols = width_ * kSamples;
    constexpr float kWeight = 1.0f / (kSamples * kSamples);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Premultiplied sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Premultiplied& s =
                        samples_[static_cast<std::size_t>(y * kSamples + sy) * cols +
                                 (x * kSamples + sx)];
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            }
            std::uint8_t* p = out.At(x, y);
            const float a = sum.a * kWeight;
            p[3] = ToByte(a);
            // A byte above 0 means that sum.a is above 0, so the divisions are defined. The weight
            // cancels out in them: with 8 of 16 samples opaque white, alpha becomes 128 while the
            // colour stays 255.
            if (p[3] > 0) {
                p[0] = ToByte(sum.r / sum.a);
                p[1] = ToByte(sum.g / sum.a);
                p[2] = ToByte(sum.b / sum.a);
            }
        }
    }
    // Runs after the pixel loop because it reads neighbours on all sides, which must already be
    // final.
    BleedColour(out);
    return out;
}

/*
 * Cuts, tints, scales, blurs and layers pictures held in two forms. ExtractFrame and Tint work on
 * 8-bit RGBA bytes; the other steps work on IconImage, four floats per pixel with colour already
 * multiplied by alpha. OpaqueBounds measures where the art lies, which gives a caller the numbers
 * PlaceScaled needs to position it. Silhouette followed by BoxBlur makes a soft shadow, and Over
 * stacks canvases of equal size from back to front. RoundedTile converts its colour to linear
 * light, so layers mixed with it need linear colour as well. No state is kept between calls.
 */
#include "tools/make_icons/icon_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool ExtractFrame(const RgbaBytes& strip, int index, RgbaBytes& frame, std::string& error) {
    const int side = strip.height;
    if (strip.width <= 0 || side <= 0) {
        error = "the bug picture is empty";
        return false;
    }
    // Whole frames only: a strip 100 wide and 46 high has two, and the last 8 columns are ignored.
    // A strip narrower than it is high has none, so every index is refused.
    const int frames = strip.width / side;
    if (index < 0 || index >= frames) {
        error = "the bug picture (" + std::to_string(strip.width) + "x" +
                std::to_string(strip.height) + ") has no frame " + std::to_string(index) + " of " +
                std::to_string(side) + "x" + std::to_string(side) + " pixels";
        return false;
    }
    // The output is touched only once the checks have passed. It must not be the strip itself,
    // because its size changes before the pixels are copied.
    frame.width = side;
    frame.height = side;
    frame.bytes.resize(static_cast<std::size_t>(side) * side * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(side) * 4;
    for (int y = 0; y < side; ++y) {
        // Rows are as long as the whole strip, not the frame. In a strip 138 wide with side 46,
        // row 1 of frame 2 starts at pixel 138 + 92 = 230, which is byte 920.
        const auto* from = &strip.bytes[(static_cast<std::size_t>(y) * strip.width +
                                         static_cast<std::size_t>(index) * side) *
                                        4];
        std::copy(from, from + rowBytes, &frame.bytes[y * rowBytes]);
    }
    return true;
}

void Tint(RgbaBytes& picture, std::uint32_t argb) {
    // Reordered from ARGB to the R, G, B, A order of the bytes, so that i % 4 picks the matching
    // factor.
    const unsigned factor[4] = {(argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu,
                                (argb >> 24) & 0xFFu};
    for (std::size_t i = 0; i < picture.bytes.size(); ++i) {
        const unsigned product = picture.bytes[i] * factor[i % 4];
        // Adding 127 rounds to the nearest value: 200 times 150 is 30000, which gives 118 where
        // plain division would give 117. A factor of 255 leaves the byte unchanged.
        picture.bytes[i] = static_cast<unsigned char>((product + 127u) / 255u);
    }
}

PixelBounds OpaqueBounds(const IconImage& image, float threshold) {
    PixelBounds bounds;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y)[3] <= threshold) {
                continue;
            }
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            if (bounds.empty) {
                // The first pixel sets the box outright; taking the minimum with the initial zeros
                // would pin left and top to 0.
                bounds = {fx, fy, fx + 1.0f, fy + 1.0f, false};
            } else {
                bounds.left = std::min(bounds.left, fx);
                bounds.top = std::min(bounds.top, fy);
                bounds.right = std::max(bounds.right, fx + 1.0f);
                bounds.bottom = std::max(bounds.bottom, fy + 1.0f);
            }
        }
    }
    return bounds;
}

IconImage RoundedTile(int size, int margin, float radius, std::uint32_t rgb) {
    IconImage tile(size, size);
    const float colour[3] = {SrgbToLinear(static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f),
                             SrgbToLinear(static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f),
                             SrgbToLinear(static_cast<float>(rgb & 0xFFu) / 255.0f)};
    const float centre = static_cast<float>(size) * 0.5f;
    const float half = centre - static_cast<float>(margin);
    // The inner max keeps the upper limit from falling below the lower one when the margin exceeds
    // half the canvas, as std::clamp requires. A radius larger than half the square gives a
    // circle.
    const float round = std::clamp(radius, 0.0f, std::max(half, 0.0f));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Signed distance from the pixel centre to the rounded square's outline.
            const float qx = std::abs(static_cast<float>(x) + 0.5f - centre) - (half - round);
            const float qy = std::abs(static_cast<float>(y) + 0.5f - centre) - (half - round);
            // Both terms are positive only in a corner zone, where the distance is measured from
            // the arc's centre. Along a straight side one of them is zero.
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float distance = outside + std::min(std::max(qx, qy), 0.0f) - round;
            // The edge fades over one pixel centred on the outline: distance -0.5 gives full
            // coverage, 0 gives half and 0.5 gives none.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            float* pixel = tile.At(x, y);
            for (int c = 0; c < 3; ++c) {
                pixel[c] = colour[c] * coverage;
            }
            pixel[3] = coverage;
        }
    }
    return tile;
}

namespace {

// The cubic filters of Mitchell and Netravali; b = 0, c = 0.5 is Catmull-Rom.
float Cubic(float x, float b, float c) {
    x = std::abs(x);
    // With b = 0 and c = 0.5 the curve is 1 at x = 0 and 0 at x = 1, so it passes through the
    // source pixels. With both at a third it is 8/9 and 1/18, which softens slightly.
    if (x < 1.0f) {
        return ((12.0f - 9.0f * b - 6.0f * c) * x * x * x +
                (-18.0f + 12.0f * b + 6.0f * c) * x * x + (6.0f - 2.0f * b)) /
               6.0f;
    }
    if (x < 2.0f) {
        return ((-b - 6.0f * c) * x * x * x + (6.0f * b + 30.0f * c) * x * x +
                (-12.0f * b - 48.0f * c) * x + (8.0f * b + 24.0f * c)) /
               6.0f;
    }
    return 0.0f;
}

// The source pixels that make one output pixel along one axis, and their weights.
struct Taps {
    int first = 0;
    // weights[k] belongs to source pixel first + k. The list is empty when the filter misses the
    // source entirely, and that output pixel stays clear.
    std::vector<float> weights;
};

// Output pixel o covers source coordinate (o + 0.5 - offset) / scale. Shrinking widens the
// filter so that every source pixel counts; pixels outside the source are transparent, and
// they still take their share of the weight so that the art's edge fades instead of smearing.
std::vector<Taps> AxisTaps(int outLength, int inLength, float scale, float offset) {
    // A scale of exactly 1 counts as shrinking and so gets the softer filter.
    const bool enlarging = scale > 1.0f;
    // Catmull-Rom keeps an enlarged bug crisp; Mitchell shrinks it without ringing.
    const float b = enlarging ? 0.0f : 1.0f / 3.0f;
    const float c = enlarging ? 0.5f : 1.0f / 3.0f;
    const float width = enlarging ? 1.0f : 1.0f / scale;
    std::vector<Taps> axis(static_cast<std::size_t>(outLength));
    for (int o = 0; o < outLength; ++o) {
        // At scale 0.25 and offset 0, output pixel 0 is centred on source coordinate 2, the middle
        // of the four pixels it covers. The filter is then 4 times wider and reaches 8 source
        // pixels each way.
        const float centre = (static_cast<float>(o) + 0.5f - offset) / scale;
        const int low = static_cast<int>(std::floor(centre - 2.0f * width));
        const int high = static_cast<int>(std::ceil(centre + 2.0f * width));
        Taps& taps = axis[static_cast<std::size_t>(o)];
        // This must match the first weight kept below, which is for pixel 0 when the filter starts
        // left of the source.
        taps.first = std::max(low, 0);
        float total = 0.0f;
        for (int i = low; i <= high; ++i) {
            const float weight = Cubic((static_cast<float>(i) + 0.5f - centre) / width, b, c);
            // Summed before the bounds test, so that the division below includes the share of the
            // clear pixels outside.
            total += weight;
            if (i >= 0 && i < inLength) {
                taps.weights.push_back(weight);
            }
        }
        if (total != 0.0f) {
            for (float& weight : taps.weights) {
                weight /= total;
            }
        }
    }
    return axis;
}

}  // namespace

IconImage PlaceScaled(const IconImage& source, int size, float scale, float sourceX, float sourceY,
                      float targetX, float targetY) {
    IconImage result(size, size);
    // Written as a negation so that a NaN scale is refused too. The caller gets the blank canvas.
    if (source.width <= 0 || source.height <= 0 || size <= 0 || !(scale > 0.0f)) {
        return result;
    }
    // The offset solves target = source * scale + offset: source 23 at scale 4 landing on 128
    // needs 128 - 92 = 36.
    const std::vector<Taps> across = AxisTaps(size, source.width, scale, targetX - sourceX * scale);
    const std::vector<Taps> down = AxisTaps(size, source.height, scale, targetY - sourceY * scale);

    // Rows first into a canvas-wide, source-high image, then columns.
    IconImage rows(size, source.height);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < size; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            float* out = rows.At(x, y);
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                // No bounds test is needed, because AxisTaps kept only weights whose pixels lie
                // inside the source.
                const float* in = source.At(taps.first + static_cast<int>(k), y);
                for (int ch = 0; ch < 4; ++ch) {
                    out[ch] += in[ch] * taps.weights[k];
                }
            }
        }
    }
    for (int y = 0; y < size; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < size; ++x) {
            float* out = result.At(x, y);
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const float* in = rows.At(x, taps.first + static_cast<int>(k));
                for (int ch = 0; ch < 4; ++ch) {
                    out[ch] += in[ch] * taps.weights[k];
                }
            }
        }
    }
    // A cubic filter overshoots at hard edges; keep every pixel a valid premultiplied colour.
    for (std::size_t i = 0; i < result.pixels.size(); i += 4) {
        float* pixel = &result.pixels[i];
        // Alpha comes first because it is the upper limit for the colours.
        pixel[3] = std::clamp(pixel[3], 0.0f, 1.0f);
        for (int ch = 0; ch < 3; ++ch) {
            pixel[ch] = std::clamp(pixel[ch], 0.0f, pixel[3]);
        }
    }
    return result;
}

namespace {

// One box pass along rows (step 1) or columns (step width) with transparent surroundings.
void BoxPass(IconImage& image, int radius, bool alongRows) {
    const int lines = alongRows ? image.height : image.width;
    const int length = alongRows ? image.width : image.height;
    // Always the full window, even at the border, where the pixels beyond count as clear and the
    // picture fades.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    // The sums need original values after the image has been overwritten, so each line is copied
    // out first.
    std::vector<float> line(static_cast<std::size_t>(length) * 4);
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) { return alongRows ? image.At(i, l) : image.At(l, i); };
        for (int i = 0; i < length; ++i) {
            std::copy(pixel(i), pixel(i) + 4, &line[static_cast<std::size_t>(i) * 4]);
        }
        // The window for pixel 0. From there it slides, so the cost per pixel does not grow with
        // the radius.
        float sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            if (i >= 0 && i < length) {
                for (int c = 0; c < 4; ++c) {
                    sum[c] += line[static_cast<std::size_t>(i) * 4 + c];
                }
            }
        }
        for (int i = 0; i < length; ++i) {
            float* out = pixel(i);
            for (int c = 0; c < 4; ++c) {
                out[c] = sum[c] * norm;
            }
            // The output is written before the window moves. With radius 2, after pixel 5 pixel 3
            // leaves and pixel 8 enters, giving 4 to 8 for pixel 6.
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            for (int c = 0; c < 4; ++c) {
                if (leaving >= 0) {
                    sum[c] -= line[static_cast<std::size_t>(leaving) * 4 + c];
                }
                if (entering < length) {
                    sum[c] += line[static_cast<std::size_t>(entering) * 4 + c];
                }
            }
        }
    }
}

}  // namespace

void BoxBlur(IconImage& image, int radius) {
    if (radius <= 0 || image.width <= 0 || image.height <= 0) {
        return;
    }
    // Three passes spread the picture by up to three times the radius, so radius 4 needs 12 clear
    // pixels around the art to avoid being cut off at the canvas edge.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(image, radius, true);
        BoxPass(image, radius, false);
    }
}

IconImage Silhouette(const IconImage& image, float opacity) {
    IconImage shadow(image.width, image.height);
    // Starts at 3 and steps by 4 to visit alpha alone; the colours stay at zero, which is black at
    // any alpha.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        shadow.pixels[i] = image.pixels[i] * opacity;
    }
    return shadow;
}

void Over(IconImage& bottom, const IconImage& top) {
    // Canvases of different size leave the bottom as it was, with no report to the caller.
    if (bottom.width != top.width || bottom.height != top.height) {
        return;
    }
    for (std::size_t i = 0; i < bottom.pixels.size(); i += 4) {
        const float keep = 1.0f - top.pixels[i + 3];
        for (int c = 0; c < 4; ++c) {
            // The top is not multiplied by its alpha here, since its colours already carry it.
            // Alpha follows the same formula: 0.25 over an opaque pixel gives 0.25 + 0.75 = 1.
            bottom.pixels[i + c] = top.pixels[i + c] + bottom.pixels[i + c] * keep;
        }
    }
}

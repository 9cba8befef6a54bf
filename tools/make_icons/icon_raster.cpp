/*
 * Turns a list of vector shapes into pixels by testing sample points. RenderIcon lays a grid of
 * samples over each pixel, maps them to icon units, blends the shapes that contain each sample in
 * list order, and averages the results. ShapeContains makes the exact decision for a point, while
 * BoundsOf supplies a cheap box that rules out most of the work beforehand. The box must never be
 * smaller than the shape, or parts of it would vanish.
 */
#include "tools/make_icons/icon_raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Projects the point onto the line through a and b and clamps the position t to the segment, so
// beyond an end the distance is measured to that end point. With a = (0, 0), b = (10, 0) and the
// point (13, 4), t is cut from 1.3 to 1 and the distance is 5.
float SegmentDistance(IconPoint a, IconPoint b, float x, float y) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    // When both ends coincide t stays 0, which avoids a division by zero and gives the distance to
    // that single point.
    if (lengthSquared > 0.0f) {
        t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    }
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

struct Bounds {
    float x0, y0, x1, y1;
};

// The fields mean different things by kind: w and h are full sides for a rectangle measured from
// its corner, but radii for an ellipse around its centre, and for a polyline r is the stroke
// width.
Bounds BoundsOf(const IconShape& s) {
    switch (s.kind) {
        case IconShape::Kind::RoundedRect:
            return {s.x, s.y, s.x + s.w, s.y + s.h};
        case IconShape::Kind::Ellipse:
            return {s.x - s.w, s.y - s.h, s.x + s.w, s.y + s.h};
        case IconShape::Kind::Polyline:
            break;
    }
    // The box starts inside out, with its minimum at the far edge and its maximum at 0, so each
    // point can only widen it.
    Bounds b{kIconUnits, kIconUnits, 0.0f, 0.0f};
    for (const IconPoint& p : s.points) {
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    const float half = s.r * 0.5f;
    return {b.x0 - half, b.y0 - half, b.x1 + half, b.y1 + half};
}

}  // namespace

bool ShapeContains(const IconShape& s, float x, float y) {
    switch (s.kind) {
        case IconShape::Kind::RoundedRect: {
            const float halfW = s.w * 0.5f;
            const float halfH = s.h * 0.5f;
            // A corner radius above half the shorter side would make the straight parts negative,
            // so it is cut to that half.
            const float round = std::clamp(s.r, 0.0f, std::min(halfW, halfH));
            // Taking the absolute distance from the centre folds the four corners into one. qx and
            // qy tell how far the point lies past the straight part. For a 10 by 10 square at the
            // origin with radius 2, the point (9.5, 9.5) gives 1.5 for both; their length 2.12
            // exceeds 2, so the point is outside the rounded corner.
            const float qx = std::abs(x - (s.x + halfW)) - (halfW - round);
            const float qy = std::abs(y - (s.y + halfH)) - (halfH - round);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - round <= 0.0f;
        }
        case IconShape::Kind::Ellipse: {
            if (s.w <= 0.0f || s.h <= 0.0f) {
                return false;
            }
            const float dx = (x - s.x) / s.w;
            const float dy = (y - s.y) / s.h;
            return dx * dx + dy * dy <= 1.0f;
        }
        case IconShape::Kind::Polyline: {
            const float half = s.r * 0.5f;
            // A lone point has no segment for the loop below, so it is tested as a round dot as
            // wide as the stroke.
            if (s.points.size() == 1) {
                return std::hypot(x - s.points[0].x, y - s.points[0].y) <= half;
            }
            // Being near enough to one segment suffices. Because the distance is also measured to
            // the end points, the stroke gets round caps and round joins.
            for (std::size_t i = 1; i < s.points.size(); ++i) {
                if (SegmentDistance(s.points[i - 1], s.points[i], x, y) <= half) {
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

IconImage RenderIcon(const std::vector<IconShape>& shapes, int size) {
    IconImage image(size, size);
    if (size <= 0) {
        return image;
    }
    const int grid = size <= 32 ? 8 : 4;  // samples per pixel along each axis
    const float unitsPerPixel = kIconUnits / static_cast<float>(size);
    struct Prepared {
        const IconShape* shape;
        Bounds bounds;
        float colour[3];
    };
    // Colours are linearised and boxes computed once per shape instead of once per sample. The
    // entries point into `shapes`, which must stay unchanged while they are in use.
    std::vector<Prepared> prepared;
    for (const IconShape& s : shapes) {
        prepared.push_back({&s,
                            BoundsOf(s),
                            {SrgbToLinear(static_cast<float>((s.rgb >> 16) & 0xFFu) / 255.0f),
                             SrgbToLinear(static_cast<float>((s.rgb >> 8) & 0xFFu) / 255.0f),
                             SrgbToLinear(static_cast<float>(s.rgb & 0xFFu) / 255.0f)}});
    }
    const float weight = 1.0f / static_cast<float>(grid * grid);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    // The added half puts each sample in the middle of its grid cell: with 8
                    // samples an axis, the first lies 0.0625 pixels from the pixel's edge.
                    const float x = (static_cast<float>(px) +
                                     (static_cast<float>(sx) + 0.5f) / static_cast<float>(grid)) *
                                    unitsPerPixel;
                    const float y = (static_cast<float>(py) +
                                     (static_cast<float>(sy) + 0.5f) / static_cast<float>(grid)) *
                                    unitsPerPixel;
                    // Premultiplied "over", back to front.
                    float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                    for (const Prepared& p : prepared) {
                        if (x < p.bounds.x0 || x > p.bounds.x1 || y < p.bounds.y0 ||
                            y > p.bounds.y1 || !ShapeContains(*p.shape, x, y)) {
                            continue;
                        }
                        // The shape's colour is multiplied by its opacity here, which makes it
                        // premultiplied. White at opacity 0.5 over opaque black gives 0.5 in each
                        // colour and an alpha of 1.
                        const float a = p.shape->opacity;
                        for (int k = 0; k < 3; ++k) {
                            c[k] = p.colour[k] * a + c[k] * (1.0f - a);
                        }
                        c[3] = a + c[3] * (1.0f - a);
                    }
                    for (int k = 0; k < 4; ++k) {
                        sum[k] += c[k];
                    }
                }
            }
            float* pixel = image.At(px, py);
            for (int k = 0; k < 4; ++k) {
                // Samples that hit nothing add zero to colour and alpha alike, so a pixel half
                // covered by an opaque shape gets half its colour and alpha 0.5, and dividing by
                // alpha later restores the full colour.
                pixel[k] = sum[k] * weight;
            }
        }
    }
    return image;
}

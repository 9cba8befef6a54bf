/*
 * Cuts a quad against the left, right, top and bottom sides in turn, each pass taking the polygon
 * the one before left. A pass walks the corners in order, keeps those inside and adds a blended
 * corner wherever an edge crosses the side.
 */
#include "engine/quad_clip.h"

namespace {

ClipVertex Between(const ClipVertex& p, const ClipVertex& q, float t) {
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return ClipVertex{mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
                      mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// Keeps the side of one edge of the rectangle where inside() holds (Sutherland-Hodgman).
template <typename Inside, typename Crossing>
ClipPolygon CutBy(const ClipPolygon& in, Inside inside, Crossing crossing) {
    ClipPolygon out;
    for (int i = 0; i < in.count; ++i) {
        const ClipVertex& p = in.corners[static_cast<std::size_t>(i)];
        // The last corner pairs with the first, closing the outline; with no corners the loop
        // never runs, so nothing is divided by a zero count.
        const ClipVertex& q = in.corners[static_cast<std::size_t>((i + 1) % in.count)];
        const bool pIn = inside(p);
        const bool qIn = inside(q);
        if (pIn && out.count < 8) {
            out.corners[static_cast<std::size_t>(out.count++)] = p;
        }
        // Added after p, so the corners stay in order. Exactly one end is inside here, so the
        // crossing's divisor cannot be zero.
        if (pIn != qIn && out.count < 8) {
            out.corners[static_cast<std::size_t>(out.count++)] = Between(p, q, crossing(p, q));
        }
    }
    return out;
}

}  // namespace

ClipPolygon ClipQuad(const std::array<ClipVertex, 4>& quad, float width, float height) {
    ClipPolygon polygon;
    for (const ClipVertex& corner : quad) {
        polygon.corners[static_cast<std::size_t>(polygon.count++)] = corner;
    }
    // From x = -10 to x = 30, t is -10 / -40 = 0.25, which puts the new corner at x = 0.
    polygon = CutBy(
        polygon, [](const ClipVertex& p) { return p.x >= 0.0f; },
        [](const ClipVertex& p, const ClipVertex& q) { return p.x / (p.x - q.x); });
    polygon = CutBy(
        polygon, [width](const ClipVertex& p) { return p.x <= width; },
        [width](const ClipVertex& p, const ClipVertex& q) { return (p.x - width) / (p.x - q.x); });
    polygon = CutBy(
        polygon, [](const ClipVertex& p) { return p.y >= 0.0f; },
        [](const ClipVertex& p, const ClipVertex& q) { return p.y / (p.y - q.y); });
    polygon = CutBy(
        polygon, [height](const ClipVertex& p) { return p.y <= height; },
        [height](const ClipVertex& p, const ClipVertex& q) {
            return (p.y - height) / (p.y - q.y);
        });
    // Fewer than three corners enclose no area, so the result then has count 0.
    return polygon.count >= 3 ? polygon : ClipPolygon{};
}

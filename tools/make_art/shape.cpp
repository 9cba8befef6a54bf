/*
 * Builds shapes from a bounding box and a signed distance function that is negative inside, zero
 * on the outline and positive outside. Union, Subtraction, Grown and Translated wrap the functions
 * of the shapes they take over, so a drawing becomes a tree of closures evaluated point by point.
 * A box must enclose its whole shape, because Canvas::Fill samples only around it and Union skips
 * parts by it.
 */
#include "tools/make_art/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

Box BoxAround(Vec2 c, float rx, float ry) {
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
}

Box Merge(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Zero for a point inside the box, never negative. Union therefore skips the remaining parts once
// it has found one that contains the point.
float DistanceToBox(Vec2 p, const Box& b) {
    const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
    const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return {BoxAround(centre, radius, radius),
            [centre, radius](Vec2 p) { return Length(p - centre) - radius; }};
}

Shape Ellipse(Vec2 centre, float rx, float ry, float angle) {
    // The longer radius is used in both directions, so the box holds the ellipse at any angle.
    const float reach = std::max(rx, ry);
    return {BoxAround(centre, reach, reach), [=](Vec2 p) {
                // A close estimate of the distance, exact on the outline, which is all that
                // filling and thin outlines need.
                const Vec2 q = Rotated(p - centre, -angle);
                // k0 is 1 on the outline, and k0 / k1 turns the excess into pixels. For radii 4
                // and 2 and a point 6 out along the long axis, k0 is 1.5 and k1 is 0.375, which
                // gives 1.5 * 0.5 / 0.375 = 2.
                const Vec2 n{q.x / rx, q.y / ry};
                const Vec2 n2{q.x / (rx * rx), q.y / (ry * ry)};
                const float k0 = Length(n);
                const float k1 = Length(n2);
                // At the centre both lengths are 0 and the formula would divide 0 by 0; the
                // nearest outline point is the shorter radius away.
                if (k1 <= 0.0f) {
                    return -std::min(rx, ry);
                }
                return k0 * (k0 - 1.0f) / k1;
            }};
}

Shape Capsule(Vec2 a, Vec2 b, float ra, float rb) {
    const Box box = Merge(BoxAround(a, ra, ra), BoxAround(b, rb, rb));
    return {box, [=](Vec2 p) {
                const Vec2 ab = b - a;
                const float len2 = Dot(ab, ab);
                // t is the position along the axis nearest to p, and the radius is blended by it:
                // halfway between radii 2 and 4 it is 3. When both ends coincide, t stays 0 and
                // the result is a circle of radius ra.
                const float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                return Length(p - (a + ab * t)) - (ra + (rb - ra) * t);
            }};
}

Shape Polygon(std::vector<Vec2> points) {
    // The box starts inside out, so the first point merged replaces all four limits.
    Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec2& v : points) {
        box = Merge(box, BoxAround(v, 0.0f, 0.0f));
    }
    return {box, [pts = std::move(points)](Vec2 p) {
                // Needs at least one point. Neighbouring points, the last and first included, must
                // differ, since the edge's squared length is a divisor below.
                float d2 = Dot(p - pts[0], p - pts[0]);
                bool inside = false;
                // j trails i and starts at the last point, so the closing edge is covered without
                // repeating a corner.
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Vec2 e = pts[j] - pts[i];
                    const Vec2 w = p - pts[i];
                    const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
                    const Vec2 gap = w - e * t;
                    d2 = std::min(d2, Dot(gap, gap));
                    // An edge counts when p's height lies between its ends, with the lower y
                    // included and the higher excluded, so a corner level with p is not counted
                    // twice. Crossings on one side of p flip inside; an odd number means that p is
                    // enclosed.
                    const bool up = p.y >= pts[i].y;
                    const bool down = p.y < pts[j].y;
                    const bool left = e.x * w.y > e.y * w.x;
                    if ((up && down && left) || (!up && !down && !left)) {
                        inside = !inside;
                    }
                }
                const float d = std::sqrt(d2);
                return inside ? -d : d;
            }};
}

Shape Stroke(const std::vector<Vec2>& points, float radius) {
    std::vector<Shape> parts;
    // A single point has no segments and becomes a dot. Otherwise the round ends of neighbouring
    // capsules overlap and fill the joints.
    if (points.size() == 1) {
        parts.push_back(Circle(points[0], radius));
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        parts.push_back(Capsule(points[i - 1], points[i], radius));
    }
    return Union(std::move(parts));
}

Shape Union(std::vector<Shape> parts) {
    if (parts.empty()) {
        // With no parts, the distance is huge everywhere, so no point counts as inside.
        return {{}, [](Vec2) { return std::numeric_limits<float>::max(); }};
    }
    Box box = parts[0].bounds;
    for (const Shape& s : parts) {
        box = Merge(box, s.bounds);
    }
    return {box, [ps = std::move(parts)](Vec2 p) {
                float d = std::numeric_limits<float>::max();
                for (const Shape& s : ps) {
                    // A part lies inside its box, so it is no nearer than the box: parts whose
                    // box is farther than the nearest part so far cannot change the result.
                    if (DistanceToBox(p, s.bounds) < d) {
                        d = std::min(d, s.distance(p));
                    }
                }
                return d;
            }};
}

Shape Subtraction(Shape a, Shape cut) {
    const Box box = a.bounds;
    return {box, [a = std::move(a), cut = std::move(cut)](Vec2 p) {
                // The sign of cut is flipped, so a point must be inside a and outside cut. With
                // distances -3 and -1 the result is max(-3, 1) = 1, outside. Cutting never
                // enlarges a, so its box still fits.
                return std::max(a.distance(p), -cut.distance(p));
            }};
}

Shape Grown(Shape s, float amount) {
    const Box box{s.bounds.x0 - amount, s.bounds.y0 - amount, s.bounds.x1 + amount,
                  s.bounds.y1 + amount};
    // Taking amount off moves the outline outwards: a point 0.6 outside gets -0.4 when grown by 1.
    // The box is worked out beforehand because the capture moves s away.
    return {box, [s = std::move(s), amount](Vec2 p) { return s.distance(p) - amount; }};
}

Shape Translated(Shape s, Vec2 offset) {
    const Box box{s.bounds.x0 + offset.x, s.bounds.y0 + offset.y, s.bounds.x1 + offset.x,
                  s.bounds.y1 + offset.y};
    // The shape moves by offset when the point asked about moves back by it.
    return {box, [s = std::move(s), offset](Vec2 p) { return s.distance(p - offset); }};
}

std::vector<Vec2> ArcPoints(Vec2 centre, float rx, float ry, float a0, float a1, int segments) {
    std::vector<Vec2> points;
    // At least one segment, so the division by n is defined.
    const int n = std::max(segments, 1);
    points.reserve(static_cast<std::size_t>(n) + 1);
    // Both ends are included, so 8 segments give 9 points.
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        // Subtracting the sine makes growing angles turn anticlockwise on the screen, where y
        // points down.
        points.push_back({centre.x + rx * std::cos(a), centre.y - ry * std::sin(a)});
    }
    return points;
}

#include "tools/make_icons/icon_drawing.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The bug art's frames are 46 pixels square with the body's axis at x = 23; the bug with its
// legs and feelers spans about 36 of them, around the point (23, 18.5).
constexpr float kArtAxis = 23.0f;
constexpr float kArtMiddleY = 18.5f;
constexpr float kArtSpan = 36.0f;

// Art coordinates onto the icon: the bug's span takes `extent` of the icon, centred.
struct Placement {
    float scale;

    IconPoint operator()(float ax, float ay) const {
        return {kIconUnits * 0.5f + (ax - kArtAxis) * scale,
                kIconUnits * 0.5f + (ay - kArtMiddleY) * scale};
    }
    float Length(float art) const { return art * scale; }
};

std::uint32_t Shade(std::uint32_t tint, float level) {
    auto channel = [&](int shift) {
        const float value = static_cast<float>((tint >> shift) & 0xFFu) * level;
        return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

IconShape Ellipse(IconPoint centre, float rx, float ry, std::uint32_t rgb, float opacity = 1.0f) {
    IconShape shape;
    shape.kind = IconShape::Kind::Ellipse;
    shape.x = centre.x;
    shape.y = centre.y;
    shape.w = rx;
    shape.h = ry;
    shape.rgb = rgb;
    shape.opacity = opacity;
    return shape;
}

IconShape Line(std::vector<IconPoint> points, float width, std::uint32_t rgb) {
    IconShape shape;
    shape.kind = IconShape::Kind::Polyline;
    shape.points = std::move(points);
    shape.r = width;
    shape.rgb = rgb;
    return shape;
}

IconPoint Mirror(IconPoint p) {
    return {kIconUnits - p.x, p.y};
}

std::vector<IconPoint> Mirror(std::vector<IconPoint> points) {
    for (IconPoint& p : points) {
        p = Mirror(p);
    }
    return points;
}

// A left leg of the art at rest: hip, knee and foot (art coordinates).
struct ArtLeg {
    float hipX, hipY, kneeX, kneeY, footX, footY;
};
constexpr ArtLeg kLegs[3] = {
    {20.0f, 12.4f, 14.6f, 11.6f, 10.6f, 7.8f},  // front: reaching forward
    {18.8f, 16.0f, 11.8f, 14.6f, 5.8f, 18.2f},  // middle: out to the side
    {19.0f, 19.0f, 12.6f, 23.4f, 9.0f, 33.0f},  // hind: reaching back
};

}  // namespace

IconDetail DetailForSize(int pixels) {
    if (pixels <= 16) {
        return IconDetail::Tiny;
    }
    if (pixels <= 32) {
        return IconDetail::Small;
    }
    return IconDetail::Full;
}

std::vector<IconShape> DrawIcon(IconDetail detail, const IconStyle& style) {
    const bool tiny = detail == IconDetail::Tiny;
    const bool full = detail == IconDetail::Full;
    // Small icons give the bug more of the tile and thicker strokes: at 16 pixels one icon
    // unit is a sixteenth of a pixel, so a leg must be some 20 units wide to show at all.
    const float extent = tiny ? 0.94f : (full ? 0.78f : 0.86f);
    const Placement at{kIconUnits * extent / kArtSpan};
    const float margin = tiny ? 0.0f : 8.0f;
    const float legWidth = tiny ? 22.0f : (full ? at.Length(2.3f) : at.Length(2.9f));
    const float outline = tiny ? 9.0f : (full ? at.Length(1.4f) : at.Length(1.8f));

    const std::uint32_t dark = Shade(style.tint, 0.31f);
    const std::uint32_t leg = Shade(style.tint, 0.86f);
    const std::uint32_t body = Shade(style.tint, 0.80f);
    const std::uint32_t light = Shade(style.tint, 1.0f);

    std::vector<IconShape> shapes;
    IconShape tile;
    tile.kind = IconShape::Kind::RoundedRect;
    tile.x = margin;
    tile.y = margin;
    tile.w = kIconUnits - 2.0f * margin;
    tile.h = tile.w;
    tile.r = tile.w * (tiny ? 0.16f : 0.2f);
    tile.rgb = style.tileRgb;
    shapes.push_back(tile);

    // A soft dark pool under the body lifts the bug off the tile.
    if (!tiny) {
        shapes.push_back(
            Ellipse(at(kArtAxis, 20.5f), at.Length(10.0f), at.Length(12.0f), 0x000000, 0.30f));
    }

    // Legs: dark outline strokes first, then the legs over them, both sides mirrored.
    std::vector<std::vector<IconPoint>> legs;
    for (const ArtLeg& l : kLegs) {
        std::vector<IconPoint> points;
        if (tiny) {
            // Straight from the body's edge, so each leg is its own pixel or two.
            points = {at(l.hipX, l.hipY), at(l.footX, l.footY)};
        } else {
            points = {at(l.hipX, l.hipY), at(l.kneeX, l.kneeY), at(l.footX, l.footY)};
        }
        legs.push_back(points);
        legs.push_back(Mirror(points));
    }
    // Feelers: a whip sweeping out from the head; a club at the tip where there is room.
    std::vector<IconPoint> feeler = tiny ? std::vector<IconPoint>{at(20.6f, 6.0f), at(16.0f, 1.2f)}
                                         : std::vector<IconPoint>{at(20.6f, 6.0f), at(19.2f, 3.8f),
                                                                  at(17.6f, 2.0f), at(15.4f, 1.3f)};
    const float feelerWidth = tiny ? 18.0f : legWidth * 0.6f;
    for (const auto& points : legs) {
        shapes.push_back(Line(points, legWidth + 2.0f * outline, dark));
    }
    for (const auto& points : {feeler, Mirror(feeler)}) {
        shapes.push_back(Line(points, feelerWidth + 2.0f * outline, dark));
    }
    for (const auto& points : legs) {
        shapes.push_back(Line(points, legWidth, leg));
    }
    for (const auto& points : {feeler, Mirror(feeler)}) {
        shapes.push_back(Line(points, feelerWidth, leg));
        if (full) {
            shapes.push_back(Ellipse(points.back(), at.Length(1.0f), at.Length(0.85f), leg));
        }
    }
    if (full) {
        // Mandibles: two short pincers at the front of the head.
        const std::vector<IconPoint> pincer = {at(21.5f, 5.2f), at(21.1f, 3.8f), at(21.7f, 2.8f),
                                               at(22.4f, 2.6f)};
        shapes.push_back(Line(pincer, at.Length(1.0f), Shade(style.tint, 0.74f)));
        shapes.push_back(Line(Mirror(pincer), at.Length(1.0f), Shade(style.tint, 0.74f)));
    }

    // The body: head, shield and wing cases, outlined as one piece.
    const IconPoint head = at(kArtAxis, 8.6f);
    const IconPoint thorax = at(kArtAxis, 13.8f);
    const IconPoint wings = at(kArtAxis, 23.4f);
    const float headRx = at.Length(3.9f), headRy = at.Length(3.3f);
    const float thoraxRx = at.Length(6.3f), thoraxRy = at.Length(4.1f);
    const float wingsRx = at.Length(8.0f), wingsRy = at.Length(9.4f);
    for (const auto& [centre, rx, ry] :
         {std::tuple{head, headRx, headRy}, std::tuple{thorax, thoraxRx, thoraxRy},
          std::tuple{wings, wingsRx, wingsRy}}) {
        shapes.push_back(Ellipse(centre, rx + outline, ry + outline, dark));
    }
    shapes.push_back(Ellipse(head, headRx, headRy, body));
    shapes.push_back(Ellipse(wings, wingsRx, wingsRy, body));
    if (!tiny) {
        // The shield's rim casts a thin line on the wing cases.
        shapes.push_back(
            Ellipse(thorax, thoraxRx + outline * 0.5f, thoraxRy + outline * 0.5f, dark, 0.6f));
    }
    shapes.push_back(Ellipse(thorax, thoraxRx, thoraxRy, body));
    // Light from the upper left: a bright patch on each dome.
    shapes.push_back(Ellipse(at(kArtAxis - 2.2f, 20.6f), wingsRx * 0.55f, wingsRy * 0.55f, light,
                             tiny ? 0.9f : 0.8f));
    if (!tiny) {
        shapes.push_back(
            Ellipse(at(kArtAxis - 1.6f, 12.9f), thoraxRx * 0.55f, thoraxRy * 0.5f, light, 0.8f));
        // The seam between the wing cases.
        shapes.push_back(Line({at(kArtAxis, 17.8f), at(kArtAxis, 32.0f)},
                              full ? at.Length(0.9f) : at.Length(1.2f), dark));
        // Eyes at the sides of the head.
        for (const IconPoint eye : {at(20.0f, 7.9f), Mirror(at(20.0f, 7.9f))}) {
            shapes.push_back(Ellipse(eye, at.Length(1.4f), at.Length(1.7f), 0x2E2E2E));
            if (full) {
                shapes.push_back(Ellipse({eye.x - at.Length(0.4f), eye.y - at.Length(0.5f)},
                                         at.Length(0.45f), at.Length(0.45f), 0xFFFFFF, 0.9f));
            }
        }
    }
    return shapes;
}

// IconDrawing: the game's icon as a list of flat vector shapes on a 256-unit square, drawn
// from the bug art's own shapes (body ellipses, leg and antenna strokes) for each pixel size:
// smaller icons get fewer, bolder parts so the bug still reads at 16 pixels.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr float kIconUnits = 256.0f;

struct IconPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct IconShape {
    enum class Kind { RoundedRect, Ellipse, Polyline };
    Kind kind = Kind::Ellipse;
    // RoundedRect: corner (x, y), size w x h, corner radius r. Ellipse: centre (x, y), radii
    // w and h. Polyline: `points` stroked `r` wide with round ends and joins.
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float r = 0.0f;
    std::vector<IconPoint> points;
    std::uint32_t rgb = 0;  // 0xRRGGBB
    float opacity = 1.0f;
};

// How much of the bug an icon shows.
enum class IconDetail {
    Tiny,   // 16 px: body, six straight legs, two feelers
    Small,  // 24 and 32 px: jointed legs, eyes, the wing seam
    Full,   // 48 px and up, and the scalable icon: every part of the art
};

IconDetail DetailForSize(int pixels);

struct IconStyle {
    std::uint32_t tint = 0xFFF03070;   // a warm red-pink bug, as the colour genes can make it
    std::uint32_t tileRgb = 0x304040;  // the playfield's background
};

// Back to front: the tile, the bug's shadow, legs, feelers, body, details.
std::vector<IconShape> DrawIcon(IconDetail detail, const IconStyle& style);

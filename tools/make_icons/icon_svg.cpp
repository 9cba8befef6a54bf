/*
 * Writes the shapes as SVG text, one element for each, in the same coordinate units the rasteriser
 * uses. Elements keep the list order, because SVG paints later elements on top, just as the
 * rasteriser blends them. The helpers format numbers, colours and optional opacity attributes for
 * the element strings.
 */
#include "tools/make_icons/icon_svg.h"

#include <cstdio>

namespace {

// Gives at most two decimals. The format always writes a decimal point, which stops the stripping
// of zeros, so 100.00 ends as 100 and not 1. A tiny negative such as -0.001 prints as -0.00,
// shrinks to -0 and is returned as 0.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string result = text;
    // 12.50 -> 12.5, 12.00 -> 12
    while (result.back() == '0') {
        result.pop_back();
    }
    if (result.back() == '.') {
        result.pop_back();
    }
    return result == "-0" ? "0" : result;
}

// The mask limits the value to six hex digits, so with the # and the closing null the text fits
// the eight bytes exactly.
std::string Colour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return text;
}

// An opaque shape needs no attribute, since SVG's default is 1. Otherwise the text starts with a
// space, because callers append it straight after a closing quote.
std::string Opacity(const IconShape& s, const char* attribute) {
    if (s.opacity >= 1.0f) {
        return {};
    }
    return std::string(" ") + attribute + "=\"" + Number(s.opacity) + "\"";
}

}  // namespace

std::string IconSvg(const std::vector<IconShape>& shapes) {
    const std::string side = Number(kIconUnits);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
        "\">\n  <title>Zema Bugs</title>\n";
    for (const IconShape& s : shapes) {
        switch (s.kind) {
            case IconShape::Kind::RoundedRect:
                svg += "  <rect x=\"" + Number(s.x) + "\" y=\"" + Number(s.y) + "\" width=\"" +
                       Number(s.w) + "\" height=\"" + Number(s.h) + "\" rx=\"" + Number(s.r) +
                       "\" fill=\"" + Colour(s.rgb) + "\"" + Opacity(s, "fill-opacity") + "/>\n";
                break;
            case IconShape::Kind::Ellipse:
                // The shape's w and h go out unhalved, since they already are the radii that rx
                // and ry expect.
                svg += "  <ellipse cx=\"" + Number(s.x) + "\" cy=\"" + Number(s.y) + "\" rx=\"" +
                       Number(s.w) + "\" ry=\"" + Number(s.h) + "\" fill=\"" + Colour(s.rgb) +
                       "\"" + Opacity(s, "fill-opacity") + "/>\n";
                break;
            case IconShape::Kind::Polyline: {
                std::string points;
                for (const IconPoint& p : s.points) {
                    points += (points.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
                }
                // SVG would fill the area enclosed by a polyline unless told not to. Round caps
                // and joins match the outline that ShapeContains gives the stroke.
                svg += "  <polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
                       Colour(s.rgb) + "\" stroke-width=\"" + Number(s.r) +
                       "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"" +
                       Opacity(s, "stroke-opacity") + "/>\n";
                break;
            }
        }
    }
    svg += "</svg>\n";
    return svg;
}

/*
 * Builds text as one filled shape: each letter's polylines, held in x-height units, are shifted to
 * the letter's place, scaled to pixels and stroked with round caps. Measuring and drawing walk the
 * text by the same rules, so a change to one must be made in the other or the width stops matching
 * the shape. A letter without strokes adds neither its width nor a gap.
 */
#include "tools/make_art/wordmark.h"

#include <vector>

namespace {

// Letters in x-height units: x from 0 at the first stroke centre, y upwards negative from the
// baseline, so the small letters span y = -1 to 0 and the capital y = -1.42 to 0.
struct Glyph {
    float width = 0.0f;  // from the leftmost to the rightmost stroke centre
    std::vector<std::vector<Vec2>> strokes;
};

constexpr float kCap = 1.42f;

std::vector<Vec2> Joined(std::vector<Vec2> a, const std::vector<Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Leaves glyph untouched when it returns false, which both callers take as the sign to skip the
// letter.
bool GlyphFor(char letter, Glyph& glyph) {
    switch (letter) {
        case 'K':
            glyph = {0.84f,
                     {{{0.0f, -kCap}, {0.0f, 0.0f}},
                      {{0.82f, -kCap}, {0.08f, -0.50f}},
                      {{0.30f, -0.78f}, {0.84f, 0.0f}}}};
            return true;
        case 'a':
            glyph = {1.0f,
                     {ArcPoints({0.5f, -0.5f}, 0.5f, 0.5f, 0.0f, kTau, 32),
                      {{1.0f, -1.0f}, {1.0f, 0.0f}}}};
            return true;
        case 'e':
            // The bowl starts at the right end of the bar and stays open at the lower right.
            glyph = {1.0f,
                     {{{0.0f, -0.5f}, {1.0f, -0.5f}},
                      ArcPoints({0.5f, -0.5f}, 0.5f, 0.5f, 0.0f, kTau - 0.80f, 30)}};
            return true;
        case 'l':
            // The stem has no lower point of its own: it runs straight to the arc's start at (0,
            // -0.30), and the arc then curves down to (0.30, 0).
            glyph = {0.36f,
                     {Joined({{0.0f, -kCap}},
                             ArcPoints({0.30f, -0.30f}, 0.30f, 0.30f, kPi, 1.5f * kPi, 8))}};
            glyph.strokes[0].push_back({0.36f, 0.0f});
            return true;
        case 'n':
            // Going from pi down to 0 takes the arch over the top, ending at (0.92, -0.54), where
            // the right leg begins.
            glyph = {
                0.92f,
                {{{0.0f, -1.0f}, {0.0f, 0.0f}},
                 Joined(ArcPoints({0.46f, -0.54f}, 0.46f, 0.46f, kPi, 0.0f, 20), {{0.92f, 0.0f}})}};
            return true;
        case 'r':
            glyph = {0.84f,
                     {{{0.0f, -1.0f}, {0.0f, 0.0f}},
                      ArcPoints({0.46f, -0.54f}, 0.46f, 0.46f, kPi, kPi * 0.28f, 16)}};
            return true;
        case 'v':
            glyph = {0.92f, {{{0.0f, -1.0f}, {0.46f, 0.0f}, {0.92f, -1.0f}}}};
            return true;
        default:
            return false;
    }
}

}  // namespace

float WordmarkWidth(std::string_view text, const WordmarkStyle& style) {
    float width = 0.0f;
    bool first = true;
    for (const char letter : text) {
        Glyph glyph;
        if (!GlyphFor(letter, glyph)) {
            continue;
        }
        width += (first ? 0.0f : style.spacing) + glyph.width;
        first = false;
    }
    // Widths run between stroke centres, so one radius is added at each end. With default spacing
    // and radius, "Ka" gives 0.84 + 0.44 + 1.0 + 0.24 = 2.52 x-heights.
    return first ? 0.0f : (width + 2.0f * style.strokeRadius) * style.xHeight;
}

Shape Wordmark(std::string_view text, float left, float baseline, const WordmarkStyle& style) {
    std::vector<Shape> strokes;
    // Starting one radius in puts the outer edge of a stroke at x = 0 exactly on left.
    float x = style.strokeRadius;  // in x-heights
    bool first = true;
    for (const char letter : text) {
        Glyph glyph;
        if (!GlyphFor(letter, glyph)) {
            continue;
        }
        if (!first) {
            x += style.spacing;
        }
        first = false;
        for (const std::vector<Vec2>& line : glyph.strokes) {
            std::vector<Vec2> points;
            points.reserve(line.size());
            for (const Vec2& p : line) {
                points.push_back(
                    Vec2{left + (x + p.x) * style.xHeight, baseline + p.y * style.xHeight});
            }
            strokes.push_back(Stroke(points, style.strokeRadius * style.xHeight));
        }
        // Moves to the last stroke centre, from which the next gap is measured.
        x += glyph.width;
    }
    return Union(std::move(strokes));
}

/*
 * Draws the start-up logo and the cursor dot by stacking fills on a canvas. DrawLogo first builds
 * its shapes, then paints them from back to front: shadows, badge face, ring, rules, bug and name.
 * Coordinates are pixels with y growing downward. The layout hangs on the badge centre and the
 * text baseline, so moving one of those constants carries the parts measured from it along.
 */
#include "tools/make_art/logo_art.h"

#include <cmath>
#include <vector>

#include "tools/make_art/canvas.h"
#include "tools/make_art/shading.h"
#include "tools/make_art/wordmark.h"

namespace {

// x is half of the logo's width of 377, which centres the badge; the right rule's gradient relies
// on this symmetry.
constexpr Vec2 kBadgeCentre{188.5f, 49.0f};
constexpr float kBadgeRadius = 41.0f;
constexpr float kBaseline = 151.0f;
constexpr float kTextWidth = 300.0f;
const Vec2 kShadowOffset{1.5f, 2.5f};

const Rgba kWhite = Rgba::Hex(0xFFFFFF);
const Rgba kMist = Rgba::Hex(0xD6E4E2);
const Rgba kGoldLight = Rgba::Hex(0xFFF1C4);
const Rgba kGoldDark = Rgba::Hex(0xD9A93E);

// Returns six corners 60 degrees apart without repeating the first. y is subtracted because it
// grows downward, so the badge's first corner is (188.5, 8).
std::vector<Vec2> HexagonPoints(Vec2 centre, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < 6; ++i) {
        const float a = kPi / 2.0f + static_cast<float>(i) * kTau / 6.0f;  // a corner on top
        points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
    }
    return points;
}

// The badge's bug, head up like the bugs of the game; its legs and feelers as one shape.
struct BadgeBug {
    Shape limbs;
    Shape body;
};

BadgeBug MakeBadgeBug(Vec2 c) {
    const float axis = c.x;
    std::vector<Shape> limbs;
    // Offsets from the bug's centre, from the body outwards; negative y points towards the head.
    // The right legs are mirrored from these, so the two sides cannot drift apart.
    const std::vector<std::vector<Vec2>> leftLegs = {
        {{-5.0f, -9.0f}, {-13.0f, -15.0f}, {-15.0f, -23.0f}},
        {{-6.0f, -2.0f}, {-15.0f, -1.0f}, {-22.0f, 3.0f}},
        {{-6.0f, 4.0f}, {-13.0f, 13.0f}, {-15.0f, 23.0f}},
    };
    for (const std::vector<Vec2>& leg : leftLegs) {
        std::vector<Vec2> left;
        std::vector<Vec2> right;
        for (const Vec2& p : leg) {
            left.push_back(c + p);
            right.push_back(MirrorX(c + p, axis));
        }
        limbs.push_back(Stroke(left, 1.9f));
        limbs.push_back(Stroke(right, 1.9f));
    }
    // The arc starts beside the head, about (-2, -25) from c, and curves up and outwards to about
    // (-8, -33).
    std::vector<Vec2> feeler = ArcPoints(c + Vec2{-9.0f, -24.0f}, 7.0f, 9.0f, 0.1f, 1.4f, 8);
    std::vector<Vec2> mirrored;
    for (const Vec2& p : feeler) {
        mirrored.push_back(MirrorX(p, axis));
    }
    limbs.push_back(Stroke(feeler, 1.5f));
    limbs.push_back(Stroke(mirrored, 1.5f));

    const Shape body =
        Union({Circle(c + Vec2{0.0f, -20.0f}, 5.0f), Ellipse(c + Vec2{0.0f, -10.5f}, 8.5f, 6.0f),
               Ellipse(c + Vec2{0.0f, 6.0f}, 11.0f, 14.0f)});
    return {Union(std::move(limbs)), body};
}

}  // namespace

Image DrawLogo() {
    Canvas canvas(kLogoWidth, kLogoHeight);

    const std::vector<Vec2> hexagon = HexagonPoints(kBadgeCentre, kBadgeRadius);
    // Stroke joins neighbouring points only, so the first corner is repeated to close the ring.
    // Polygon closes itself and takes the plain hexagon.
    std::vector<Vec2> ring = hexagon;
    ring.push_back(hexagon.front());
    const Shape badgeRing = Stroke(ring, 3.0f);
    const Shape badgeFace = Polygon(hexagon);

    WordmarkStyle style;
    // The name is measured at an x-height of 1, then scaled to fill kTextWidth. This relies on the
    // width growing in proportion to the x-height: a measured width of 6 would give an x-height of
    // 50.
    style.xHeight = 1.0f;
    style.xHeight = kTextWidth / WordmarkWidth("Kelvarn", style);
    const float textLeft = (static_cast<float>(kLogoWidth) - kTextWidth) / 2.0f;
    const Shape name = Wordmark("Kelvarn", textLeft, kBaseline, style);

    // Two thin rules lead from the ends of the name to the badge.
    const float ruleY = kBadgeCentre.y + 8.0f;
    // 0.866 is the cosine of 30 degrees, which turns the corner radius into the distance to the
    // hexagon's upright sides: 41 * 0.866 is about 35.5, so with 12 of spacing the rules stop
    // about 47.5 from the centre.
    const float ruleGap = kBadgeRadius * 0.866f + 12.0f;
    const Shape ruleLeft =
        Capsule({textLeft + 6.0f, ruleY}, {kBadgeCentre.x - ruleGap, ruleY}, 1.1f);
    const Shape ruleRight =
        Capsule({kBadgeCentre.x + ruleGap, ruleY}, {textLeft + kTextWidth - 6.0f, ruleY}, 1.1f);

    // The feelers reach farther up from the bug's centre than the hind legs reach down, so the
    // shift of 4 evens out the space above and below.
    const BadgeBug bug = MakeBadgeBug(kBadgeCentre + Vec2{0.0f, 4.0f});

    // A soft shadow under everything lifts the logo off the background.
    const Shape all = Union({badgeRing, name, ruleLeft, ruleRight});
    // The grown, fainter copy shows past the edges of the second one and softens them. Where both
    // overlap, the darkness adds up to 1 - 0.82 * 0.75, about 0.39.
    canvas.Fill(Translated(Grown(all, 1.0f), kShadowOffset), Rgba::Grey(0.0f, 0.18f));
    canvas.Fill(Translated(all, kShadowOffset), Rgba::Grey(0.0f, 0.25f));

    canvas.Fill(badgeFace,
                LinearGradient(kBadgeCentre - Vec2{0.0f, kBadgeRadius}, kWhite.WithAlpha(0.22f),
                               kBadgeCentre + Vec2{0.0f, kBadgeRadius}, kWhite.WithAlpha(0.06f)));
    canvas.Fill(badgeRing, LinearGradient(kBadgeCentre - Vec2{0.0f, kBadgeRadius}, kWhite,
                                          kBadgeCentre + Vec2{0.0f, kBadgeRadius}, kMist));
    // The inner end of the left rule. Its mirror image, kLogoWidth - ruleFade, is the inner end of
    // the right one, so both rules fade outwards alike.
    const float ruleFade = kBadgeCentre.x - ruleGap;
    canvas.Fill(ruleLeft, LinearGradient({textLeft, ruleY}, kWhite.WithAlpha(0.1f),
                                         {ruleFade, ruleY}, kWhite.WithAlpha(0.85f)));
    canvas.Fill(ruleRight, LinearGradient({kLogoWidth - ruleFade, ruleY}, kWhite.WithAlpha(0.85f),
                                          {textLeft + kTextWidth, ruleY}, kWhite.WithAlpha(0.1f)));

    canvas.Fill(Translated(Union({bug.limbs, bug.body}), {0.8f, 1.4f}), Rgba::Grey(0.0f, 0.25f));
    canvas.Fill(bug.limbs, kMist);
    const Vec2 bodyCentre = kBadgeCentre + Vec2{0.0f, -2.0f};
    // One dome, larger than the body, shades head, middle and rear together, so the light runs
    // across them as over a single surface.
    canvas.Fill(bug.body, Dome(bodyCentre, 15.0f, 26.0f, 0.0f, kGoldDark, kGoldLight, 0.9f));
    // The line down the back comes after the body fill, which would otherwise cover it.
    canvas.Fill(Capsule(kBadgeCentre + Vec2{0.0f, -3.5f}, kBadgeCentre + Vec2{0.0f, 22.0f}, 0.8f),
                kGoldDark.WithAlpha(0.8f));

    canvas.Fill(name, LinearGradient({0.0f, kBaseline - style.xHeight * 1.42f}, kWhite,
                                     {0.0f, kBaseline}, kMist));
    return canvas.Resolve();
}

Image DrawCursor() {
    Canvas canvas(kCursorSize, kCursorSize);
    canvas.Fill(Circle({2.0f, 2.0f}, 1.4f), Rgba::Grey(1.0f));
    return canvas.Resolve();
}

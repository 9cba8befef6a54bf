#include "tools/make_art/bug_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/make_art/canvas.h"
#include "tools/make_art/shading.h"

namespace {

constexpr float kAxis = 23.0f;  // the body's line of symmetry

const Rgba kOutline = Rgba::Grey(0.31f);
const Rgba kShadow = Rgba::Grey(0.69f);
const Rgba kHighlight = Rgba::Grey(1.0f);
const Rgba kLegLight = Rgba::Grey(0.90f);
const Rgba kLegDark = Rgba::Grey(0.74f);
constexpr float kOutlineWidth = 0.7f;

// A left leg at rest: where it leaves the body, where its foot stands in mid-stride, and
// which of the two tripods it belongs to. The right legs mirror these.
struct LegRest {
    Vec2 hip;
    Vec2 foot;
    float stroke;  // how far the foot travels along the body in one stride
    int tripod;    // 0: the tripod whose left leg is this one when the stride starts
};

const LegRest kLegs[3] = {
    {{20.0f, 12.4f}, {10.6f, 7.8f}, 2.4f, 0},  // front
    {{18.8f, 16.0f}, {5.8f, 18.2f}, 3.4f, 1},  // middle
    {{19.0f, 19.0f}, {9.0f, 33.0f}, 3.0f, 0},  // hind
};

// Where the knee goes for a leg of two segments from hip to foot, bent away from the body.
Vec2 Knee(Vec2 hip, Vec2 foot, float upper, float lower, bool left) {
    const Vec2 d = foot - hip;
    const float dist =
        std::clamp(Length(d), std::abs(upper - lower) + 0.01f, upper + lower - 0.01f);
    const float along = (upper * upper - lower * lower + dist * dist) / (2.0f * dist);
    const float side = std::sqrt(std::max(upper * upper - along * along, 0.0f));
    const Vec2 dir = Normalized(d);
    Vec2 normal{-dir.y, dir.x};
    // Knees point outwards, away from the body's axis.
    const float outward = left ? -1.0f : 1.0f;
    if (normal.x * outward < 0.0f) {
        normal = -normal;
    }
    return hip + dir * along + normal * side;
}

struct LegPose {
    Shape shape;
    Vec2 knee;
};

// phase is the leg's own place in its stride, 0 to 1. The first half is the stance: the foot
// holds the ground and so moves backwards along the body while the bug runs forward. The
// second half swings the foot forward again, lifted and drawn a little towards the body.
LegPose Leg(const LegRest& rest, float phase, bool left) {
    const float t = -std::cos(kTau * phase);                     // -1 front .. +1 back
    const float lift = std::max(0.0f, -std::sin(kTau * phase));  // 0 on the ground
    Vec2 hip = rest.hip;
    Vec2 foot = rest.foot + Vec2{0.0f, rest.stroke * t};
    foot.x += (kAxis - foot.x) * 0.12f * lift;
    const float reach = Length(rest.foot - rest.hip);
    const float upper = reach * 0.60f;
    const float lower = reach * 0.64f;
    if (!left) {
        hip = MirrorX(hip, kAxis);
        foot = MirrorX(foot, kAxis);
    }
    const Vec2 knee = Knee(hip, foot, upper, lower, left);
    const Vec2 claw = foot + Normalized(foot - knee) * 1.6f;
    Shape shape = Union({Capsule(hip, knee, 1.45f, 1.1f), Capsule(knee, foot, 0.95f, 0.6f),
                         Capsule(foot, claw, 0.55f, 0.35f)});
    return {std::move(shape), knee};
}

// An antenna from the head: a short base, then a whip that sweeps outwards and ends in a club.
Shape Antenna(float sway, bool left) {
    const Vec2 base{20.6f, 6.0f};
    std::vector<Vec2> points = {base, {19.2f, 3.8f}, {17.6f, 2.0f}, {15.4f, 1.3f}};
    for (Vec2& p : points) {
        p = base + Rotated(p - base, sway);
        if (!left) {
            p = MirrorX(p, kAxis);
        }
    }
    return Union({Capsule(points[0], points[1], 0.7f, 0.55f), Capsule(points[1], points[2], 0.5f),
                  Capsule(points[2], points[3], 0.5f), Ellipse(points[3], 0.95f, 0.8f)});
}

// A pincer at the front of the head, curving in towards its partner.
Shape Mandible(bool left) {
    std::vector<Vec2> points = {{21.5f, 5.2f}, {21.1f, 3.8f}, {21.7f, 2.8f}, {22.4f, 2.6f}};
    if (!left) {
        for (Vec2& p : points) {
            p = MirrorX(p, kAxis);
        }
    }
    return Stroke(points, 0.5f);
}

void DrawOutlined(Canvas& canvas, const Shape& shape, const Paint& paint) {
    canvas.Fill(Grown(shape, kOutlineWidth), kOutline);
    canvas.Fill(shape, paint);
}

}  // namespace

Image DrawBugFrame(int frame) {
    const float phase = static_cast<float>(frame % kBugFrames) / kBugFrames;
    Canvas canvas(kBugFrameSize, kBugFrameSize);

    // Legs first, so that the body covers where they join it. Each leg is shaded along its
    // length: bright at the hip, a little darker towards the claw.
    for (const bool left : {true, false}) {
        for (const LegRest& rest : kLegs) {
            // The two tripods are half a stride apart; the right side's tripods are swapped.
            const int tripod = left ? rest.tripod : 1 - rest.tripod;
            const float legPhase = std::fmod(phase + 0.5f * static_cast<float>(tripod), 1.0f);
            const LegPose pose = Leg(rest, legPhase, left);
            const Vec2 hip = left ? rest.hip : MirrorX(rest.hip, kAxis);
            DrawOutlined(canvas, pose.shape,
                         LinearGradient(hip, kLegLight, pose.knee + (pose.knee - hip), kLegDark));
        }
    }

    // Antennae sway a little with the stride, the two sides slightly out of step.
    const float swayLeft = 0.10f * std::sin(kTau * phase);
    const float swayRight = -0.10f * std::sin(kTau * phase + 1.0f);
    DrawOutlined(canvas, Antenna(swayLeft, true), Solid(kLegLight));
    DrawOutlined(canvas, Antenna(swayRight, false), Solid(kLegLight));
    DrawOutlined(canvas, Mandible(true), Solid(kLegDark));
    DrawOutlined(canvas, Mandible(false), Solid(kLegDark));

    // Body: head, wing cases and the shield behind the head, outlined as one piece.
    const Vec2 headCentre{kAxis, 8.6f};
    const Vec2 thoraxCentre{kAxis, 13.8f};
    const Vec2 wingsCentre{kAxis, 23.4f};
    const Shape head = Ellipse(headCentre, 3.9f, 3.3f);
    const Shape thorax = Ellipse(thoraxCentre, 6.3f, 4.1f);
    const Shape wings = Ellipse(wingsCentre, 8.0f, 9.4f);
    canvas.Fill(Grown(Union({head, thorax, wings}), kOutlineWidth), kOutline);
    canvas.Fill(head, Dome(headCentre, 3.9f, 3.3f, 0.0f, kShadow, kHighlight, 0.5f));
    canvas.Fill(wings, Dome(wingsCentre, 8.0f, 9.4f, 0.0f, kShadow, kHighlight, 0.9f));
    // The rim of the shield casts a thin line on the wing cases.
    canvas.Fill(Grown(thorax, 0.45f), kOutline.WithAlpha(0.55f));
    canvas.Fill(thorax, Dome(thoraxCentre, 6.3f, 4.1f, 0.0f, kShadow, kHighlight, 0.8f));

    // The seam between the two wing cases, and a fine groove along each.
    canvas.Fill(Capsule({kAxis, 17.6f}, {kAxis, 32.2f}, 0.42f), Rgba::Grey(0.48f));
    for (const bool left : {true, false}) {
        std::vector<Vec2> groove =
            ArcPoints({kAxis + 1.2f, 24.0f}, 5.0f, 7.0f, kPi * 0.62f, kPi * 1.38f, 10);
        if (!left) {
            for (Vec2& p : groove) {
                p = MirrorX(p, kAxis);
            }
        }
        canvas.Fill(Stroke(groove, 0.32f), Rgba::Grey(0.55f, 0.45f));
    }

    // Eyes: dark and glossy, at the sides of the head.
    for (const bool left : {true, false}) {
        const Vec2 eye = left ? Vec2{20.0f, 7.9f} : MirrorX({20.0f, 7.9f}, kAxis);
        canvas.Fill(Ellipse(eye, 1.4f, 1.7f), Rgba::Grey(0.18f));
        canvas.Fill(Circle(eye + Vec2{-0.4f, -0.5f}, 0.45f), Rgba::Grey(1.0f, 0.9f));
    }
    return canvas.Resolve();
}

Image DrawBugStrip() {
    Image strip(kBugFrameSize * kBugFrames, kBugFrameSize);
    for (int frame = 0; frame < kBugFrames; ++frame) {
        CopyInto(strip, DrawBugFrame(frame), frame * kBugFrameSize, 0);
    }
    return strip;
}

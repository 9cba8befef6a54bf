#include "tools/make_art/stone_art.h"

#include <algorithm>
#include <cmath>

#include "tools/make_art/canvas.h"
#include "tools/make_art/noise.h"
#include "tools/make_art/shading.h"

namespace {

constexpr Vec2 kCentre{12.0f, 12.4f};
constexpr float kRadius = 8.8f;

struct Point3 {
    float x, y, z;
};

float Dot3(Point3 a, Point3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 Unit(Point3 p) {
    const float len = std::sqrt(Dot3(p, p));
    return {p.x / len, p.y / len, p.z / len};
}

// The stone's own material at a point of its surface (unit sphere): mottled grey rock with fine
// grains, a few dark pits and a band of pale quartz running round it. The pits and the band are
// large enough to follow by eye from frame to frame.
Rgba Rock(Point3 m) {
    const float mottle = FractalNoise(m.x * 2.0f + 7.0f, m.y * 2.0f, m.z * 2.0f, 11, 3);
    Rgba c = Mix(Rgba::Hex(0x7D786F), Rgba::Hex(0xC2BCB1), Clamp01((mottle - 0.3f) * 2.0f));

    const float grain = ValueNoise(m.x * 9.0f, m.y * 9.0f + 3.0f, m.z * 9.0f, 23);
    if (grain > 0.82f) {
        c = Mix(c, Rgba::Hex(0xE6E2DA), 0.6f);
    } else if (grain < 0.15f) {
        c = Mix(c, Rgba::Hex(0x4A463F), 0.6f);
    }

    // The band: a slightly wavy great circle, lying almost across the direction of rolling.
    const Point3 bandAxis = Unit({0.30f, 1.0f, 0.12f});
    const float wobble = (ValueNoise(m.x * 3.0f, m.y * 3.0f, m.z * 3.0f, 5) - 0.5f) * 0.18f;
    const float band = std::abs(Dot3(m, bandAxis) + wobble);
    if (band < 0.13f) {
        c = Mix(c, Rgba::Hex(0xF2EEE6), band < 0.09f ? 0.9f : 0.45f);
    }

    const Point3 pits[] = {{0.55f, 0.35f, 0.76f}, {-0.45f, -0.6f, 0.66f}, {-0.3f, 0.5f, -0.8f},
                           {0.6f, -0.7f, -0.35f}, {-0.7f, 0.3f, 0.1f},    {0.1f, -0.2f, -0.97f}};
    for (const Point3& pit : pits) {
        const float closeness = Dot3(m, Unit(pit));
        if (closeness > 0.975f) {
            c = Mix(c, Rgba::Hex(0x37332E), closeness > 0.985f ? 0.9f : 0.5f);
        }
    }
    return c;
}

}  // namespace

Image DrawStone(float turns) {
    Canvas canvas(kStoneFrameSize, kStoneFrameSize);

    // A soft shadow below and to the right, away from the light.
    const Vec2 shadowCentre = kCentre + Vec2{0.9f, 1.2f};
    for (const float grow : {0.9f, 0.45f, 0.0f}) {
        canvas.Fill(Ellipse(shadowCentre, kRadius + grow, kRadius * 0.96f + grow),
                    Rgba::Grey(0.0f, 0.13f));
    }
    canvas.Fill(Circle(kCentre, kRadius + 0.6f), Rgba::Hex(0x2A2724));

    const float angle = turns * kTau;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    canvas.Fill(Circle(kCentre, kRadius), [=](Vec2 p) {
        const float x = (p.x - kCentre.x) / kRadius;
        const float y = (p.y - kCentre.y) / kRadius;
        const float z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
        // Turning about the horizontal axis moves the visible top down the screen for rising
        // angles; the material seen at (x, y, z) is the point that the turn brought there.
        const Point3 material{x, y * c - z * s, y * s + z * c};
        const float light = 0.45f + 0.75f * Lambert(x, y, z);
        const float rim = 0.75f + 0.25f * std::sqrt(z);
        return Shade(Rock(material), light * rim);
    });
    return canvas.Resolve();
}

Image DrawStoneFrame(int frame) {
    return DrawStone(static_cast<float>(frame % kStoneFrames) / kStoneFrames);
}

Image DrawStoneStrip() {
    Image strip(kStoneFrameSize * kStoneFrames, kStoneFrameSize);
    for (int frame = 0; frame < kStoneFrames; ++frame) {
        CopyInto(strip, DrawStoneFrame(frame), frame * kStoneFrameSize, 0);
    }
    return strip;
}

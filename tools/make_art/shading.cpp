#include "tools/make_art/shading.h"

#include <algorithm>
#include <cmath>

namespace {

// Up and to the left of the picture, in front of it.
constexpr float kLightX = -0.45f;
constexpr float kLightY = -0.60f;
constexpr float kLightZ = 0.66f;

}  // namespace

float Lambert(float nx, float ny, float nz) {
    const float len = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    return std::max(0.0f, (nx * kLightX + ny * kLightY + nz * kLightZ) / len);
}

Paint Dome(Vec2 centre, float rx, float ry, float angle, Rgba shadow, Rgba highlight, float gloss) {
    return [=](Vec2 p) {
        const Vec2 q = Rotated(p - centre, -angle);
        const Vec2 n2 = Rotated({q.x / rx, q.y / ry}, angle);  // back to screen directions
        const float r2 = std::min(Dot(n2, n2), 1.0f);
        const float nz = std::sqrt(1.0f - r2);
        // A slightly flattened dome: the sides fall off but the top stays broad.
        const float flat = 0.85f;
        const float len = std::sqrt(flat * flat * r2 + nz * nz);
        const float nx = n2.x * flat / len;
        const float ny = n2.y * flat / len;
        const float nzz = nz / len;
        const float diffuse = Lambert(nx, ny, nzz);
        Rgba c = Mix(shadow, highlight, Clamp01(0.15f + 0.95f * diffuse));
        // Gloss: the reflection of the light towards the viewer.
        const float hx = kLightX * 0.5f;
        const float hy = kLightY * 0.5f;
        const float hz = (kLightZ + 1.0f) * 0.5f;
        const float hlen = std::sqrt(hx * hx + hy * hy + hz * hz);
        const float facing = std::max(0.0f, (nx * hx + ny * hy + nzz * hz) / hlen);
        const float shine = gloss * std::pow(facing, 24.0f);
        c = Mix(c, Rgba{1.0f, 1.0f, 1.0f, c.a}, Clamp01(shine));
        return c;
    };
}

Paint LinearGradient(Vec2 pa, Rgba a, Vec2 pb, Rgba b) {
    return [=](Vec2 p) {
        const Vec2 d = pb - pa;
        const float len2 = Dot(d, d);
        const float t = len2 > 0.0f ? Clamp01(Dot(p - pa, d) / len2) : 0.0f;
        return Mix(a, b, t);
    };
}

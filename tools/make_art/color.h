// Rgba: a straight (not premultiplied) colour with float channels from 0 to 1.
#pragma once

#include <algorithm>
#include <cstdint>

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Opaque colour from 0xRRGGBB.
    static constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Rgba Grey(float level, float alpha = 1.0f) {
        return {level, level, level, alpha};
    }
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

constexpr Rgba Mix(const Rgba& p, const Rgba& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Scales the colour channels (not alpha), as light and shade do.
constexpr Rgba Shade(const Rgba& c, float factor) {
    return {Clamp01(c.r * factor), Clamp01(c.g * factor), Clamp01(c.b * factor), c.a};
}

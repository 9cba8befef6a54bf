// Vec2: a point or direction in pixel space, y growing downwards.
#pragma once

#include <cmath>

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2&) const = default;
};

constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}
inline Vec2 Normalized(Vec2 v) {
    const float len = Length(v);
    return len > 0.0f ? v / len : Vec2{};
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
// Turns v by angle radians; with y down a positive angle turns clockwise on the screen.
inline Vec2 Rotated(Vec2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Mirrors a point across the vertical line x = axis (left legs from right legs and so on).
constexpr Vec2 MirrorX(Vec2 p, float axis) {
    return {2.0f * axis - p.x, p.y};
}

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.0f * kPi;

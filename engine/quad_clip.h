// QuadClip: cuts a quad down to the part inside the drawing target, corner values (texture
// coordinates, colour) carried along, so no renderer is ever handed coordinates far outside
// what it draws on.
#pragma once

#include <array>

struct ClipVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A convex polygon of up to eight corners: a quad cut by the four sides of a rectangle.
struct ClipPolygon {
    std::array<ClipVertex, 8> corners{};
    int count = 0;
};

// The part of the convex quad (corners in order) inside 0..width x 0..height.
ClipPolygon ClipQuad(const std::array<ClipVertex, 4>& quad, float width, float height);

// Shape: a region of the plane given by a signed distance (negative inside) and a bounding box.
// Distances make outlines and shadows cheap: grow a shape, or move it, and fill it again.
#pragma once

#include <functional>
#include <vector>

#include "tools/make_art/vec2.h"

struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

struct Shape {
    Box bounds;
    std::function<float(Vec2)> distance;

    bool Contains(Vec2 p) const { return distance(p) <= 0.0f; }
};

Shape Circle(Vec2 centre, float radius);
// An ellipse with radii rx and ry, turned by angle radians (clockwise on the screen).
Shape Ellipse(Vec2 centre, float rx, float ry, float angle = 0.0f);
// A segment with round ends whose radius changes evenly from ra at a to rb at b.
Shape Capsule(Vec2 a, Vec2 b, float ra, float rb);
inline Shape Capsule(Vec2 a, Vec2 b, float radius) {
    return Capsule(a, b, radius, radius);
}
// A closed polygon, filled by the even-odd rule; at least three points.
Shape Polygon(std::vector<Vec2> points);
// A round-capped polyline of the given half width through the points; at least one point.
Shape Stroke(const std::vector<Vec2>& points, float radius);

Shape Union(std::vector<Shape> parts);
Shape Subtraction(Shape a, Shape cut);
// The shape grown by amount pixels on every side (shrunk when amount is negative).
Shape Grown(Shape s, float amount);
Shape Translated(Shape s, Vec2 offset);

// Points along an elliptic arc from angle a0 to a1 (radians, counter-clockwise on the screen as
// on paper: angle 0 points right, pi/2 points up).
std::vector<Vec2> ArcPoints(Vec2 centre, float rx, float ry, float a0, float a1, int segments);

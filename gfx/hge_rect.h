// hgeRect: an axis-aligned screen rectangle in which sprites report their bounds.
#pragma once

class hgeRect {
  public:
    hgeRect() = default;

    // Forgets that the rectangle was given coordinates; the coordinates themselves stay.
    void Clear() { clean = true; }
    void Set(float left, float top, float right, float bottom);
    // True when the two rectangles overlap by more than a shared edge: the distance between
    // their centres is below the sum of their half sizes on both axes. The clean flags are not
    // looked at, so a rectangle that was never set counts as the point (0, 0).
    bool Intersect(const hgeRect* other) const;

    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    bool clean = true;
};

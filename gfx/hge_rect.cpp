#include "gfx/hge_rect.h"

#include <cmath>

void hgeRect::Set(float left, float top, float right, float bottom) {
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
    clean = false;
}

bool hgeRect::Intersect(const hgeRect* other) const {
    if (other == nullptr) {
        return false;
    }
    // Compared at twice the scale, so no halving is needed.
    return std::fabs((x1 + x2) - other->x1 - other->x2) < (x2 - x1) + (other->x2 - other->x1) &&
           std::fabs((y1 + y2) - other->y1 - other->y2) < (y2 - y1) + (other->y2 - other->y1);
}

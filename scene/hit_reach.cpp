#include "scene/hit_reach.h"

#include <algorithm>
#include <cmath>

#include "gfx/hge_sprite.h"
#include "scene/drom_graphics.h"
#include "scene/drom_object.h"

namespace {

// The margin FarApart keeps: an absolute part, and a part relative to the size of the numbers
// involved (positions and reaches).
constexpr double kAbsoluteMargin = 1.0e-3;
constexpr double kRelativeMargin = 1.0e-5;

}  // namespace

namespace HitReach {

double OfGraphic(const DROM_GRAPHICS& graphic) {
    float hotX = 0.0f;
    float hotY = 0.0f;
    if (graphic.sprite) {
        graphic.sprite->GetHotSpot(&hotX, &hotY);
    }
    double reach = 0.0;
    for (int i = 0; i < graphic.circles.Count(); ++i) {
        const DROM_COLLISIONCIRCLE::Circle circle = graphic.circles.At(i);
        const double dx = static_cast<double>(hotX) - static_cast<double>(circle.x);
        const double dy = static_cast<double>(hotY) - static_cast<double>(circle.y);
        reach = std::max(
            reach, std::sqrt(dx * dx + dy * dy) + std::fabs(static_cast<double>(circle.radius)));
    }
    return reach;
}

double OfObject(const DROM_OBJECT& object) {
    return object.graphic != nullptr
               ? OfGraphic(*object.graphic) * std::fabs(static_cast<double>(object.scale))
               : 0.0;
}

bool FarApart(const DROM_OBJECT& a, double reachA, const DROM_OBJECT& b, double reachB) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    const double size = std::fabs(static_cast<double>(a.x)) + std::fabs(static_cast<double>(a.y)) +
                        std::fabs(static_cast<double>(b.x)) + std::fabs(static_cast<double>(b.y)) +
                        reachA + reachB;
    const double limit = reachA + reachB + kAbsoluteMargin + kRelativeMargin * size;
    return dx * dx + dy * dy > limit * limit;
}

double NearDistance(float x, float y, double reachA, double reachB) {
    // Not FarApart means |dx| and |dy| are at most the limit L = c + m (|ax| + |ay| + |bx| +
    // |by|), with c = (reachA + reachB)(1 + m) + the absolute margin and m the relative one.
    // Since |bx| + |by| <= |ax| + |ay| + |dx| + |dy| <= |ax| + |ay| + 2 L, L is at most
    // (c + 2 m (|ax| + |ay|)) / (1 - 2 m). The last factor and term cover the rounding of
    // doubles, many orders of magnitude below the relative margin.
    const double reach = reachA + reachB;
    const double c = reach * (1.0 + kRelativeMargin) + kAbsoluteMargin;
    const double size = std::fabs(static_cast<double>(x)) + std::fabs(static_cast<double>(y));
    const double limit = (c + 2.0 * kRelativeMargin * size) / (1.0 - 2.0 * kRelativeMargin);
    return limit * (1.0 + 1.0e-9) + 1.0e-9;
}

}  // namespace HitReach

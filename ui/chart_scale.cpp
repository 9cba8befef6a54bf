/*
 * Maps game minutes and a value onto pixels: the constructor fixes the spans, then X and Y scale
 * and clamp into the rectangle.
 */
#include "ui/chart_scale.h"

#include <algorithm>
#include <cmath>

// Takes the power of ten at or below the value and tries the steps upwards: 130 starts at 100 and
// gives 200, while 230 gives 250.
double ChartScale::RoundCeiling(double value) {
    if (!(value > 0.0) || !std::isfinite(value)) {
        return 1.0;
    }
    double power = std::pow(10.0, std::floor(std::log10(value)));
    for (;;) {
        for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
            // A hair of tolerance, so that 0.3 read back from a power of ten stays 0.3's step.
            if (step * power >= value * (1.0 - 1e-12)) {
                return step * power;
            }
        }
        power *= 10.0;
    }
}

// Both spans end up above 0, so X and Y can divide by them.
ChartScale::ChartScale(float left, float top, float right, float bottom, double endMinutes,
                       double highest)
    : left_(left),
      top_px_(top),
      right_(right),
      bottom_(bottom),
      endMinutes_(std::max(endMinutes, 0.01)),
      top_(RoundCeiling(highest)) {}

float ChartScale::X(double minutes) const {
    const double share = std::clamp(minutes / endMinutes_, 0.0, 1.0);
    return left_ + static_cast<float>(share) * (right_ - left_);
}

// Pixels grow downwards, so the share is taken off the bottom edge.
float ChartScale::Y(double value) const {
    const double share = std::clamp(value / top_, 0.0, 1.0);
    return bottom_ - static_cast<float>(share) * (bottom_ - top_px_);
}

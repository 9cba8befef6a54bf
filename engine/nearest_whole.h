// NearestWhole: a double rounded to the nearest whole number, halves away from zero, exactly
// as std::lround rounds, but inline: the painter rounds several numbers for every quad of a
// frame, and the library call cost more than the rounding.
#pragma once

#include <cmath>

inline long NearestWhole(double v) {
    // Beyond 2^62, and for NaN, whatever the library does.
    if (!(std::fabs(v) < 4.0e18)) {
        return std::lround(v);
    }
    // Cut towards zero; what is cut off is exact, as the whole part holds every bit above it.
    const auto whole = static_cast<long>(v);
    const double rest = v - static_cast<double>(whole);
    if (rest >= 0.5) {
        return whole + 1;
    }
    if (rest <= -0.5) {
        return whole - 1;
    }
    return whole;
}

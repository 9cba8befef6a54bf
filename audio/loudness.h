// Loudness: how loud an effect is, the way the game levels its effects: the peak, and the RMS
// of its loudest 50 ms (of the whole sound when it is shorter), both in dB of full scale.
#pragma once

#include <cstddef>

struct Loudness {
    // Every effect is levelled to this RMS, with its peak at most at the ceiling.
    static constexpr double kTargetRmsDb = -14.0;
    static constexpr double kPeakCeilingDb = -1.0;
    static constexpr double kWindowSeconds = 0.05;

    double peakDb = -200.0;
    double rmsDb = -200.0;

    static Loudness Measure(const float* samples, std::size_t count);
};

/*
 * Turns samples into two figures: the largest absolute value, and the RMS of the loudest window,
 * found with a sum of squares that slides along the sound.
 */
#include "audio/loudness.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_format.h"

namespace {

// The -200 dB floor meets the formula at 1e-10 and keeps log10 away from zero.
double ToDb(double amplitude) {
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

}  // namespace

Loudness Loudness::Measure(const float* samples, std::size_t count) {
    Loudness result;
    if (count == 0) {
        return result;
    }
    double peak = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::fabs(static_cast<double>(samples[i])));
    }
    const auto window =
        std::min(count, static_cast<std::size_t>(kWindowSeconds * AudioFormat::kSampleRate));
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    double best = sum;
    // One square enters and one leaves per step, so the window isn't summed afresh.
    for (std::size_t i = window; i < count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum);
    }
    result.peakDb = ToDb(peak);
    result.rmsDb = ToDb(std::sqrt(std::max(best, 0.0) / static_cast<double>(window)));
    return result;
}

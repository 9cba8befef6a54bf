/*
 * Turns the game's per-frame quantities into per-second figures and prints them into a buffer the
 * caller owns. The printing functions return that same buffer, so a call can stand directly as a
 * printf argument; snprintf cuts a text that is too long for the given size.
 */
#include "ui/unit_text.h"

#include <cmath>
#include <cstdio>

namespace UnitText {

double PerSecond(double perFrame) {
    return perFrame * kFramesPerSecond;
}

double PerSecondSquared(double perFrameSquared) {
    // The rate applies twice because the frame is squared in the unit.
    return perFrameSquared * kFramesPerSecond * kFramesPerSecond;
}

const char* Clock(char* out, std::size_t size, double frames) {
    double seconds = std::floor(frames / kFramesPerSecond);
    // Written as a negated test so that NaN, like a negative count, becomes 0.
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    // Far beyond any life: kept within what a long long holds.
    seconds = std::fmin(seconds, 1e15);
    const auto whole = static_cast<long long>(seconds);
    // Minutes never roll over into hours: 6299 seconds print as 104:59.
    std::snprintf(out, size, "%lld:%02lld", whole / 60, whole % 60);
    return out;
}

const char* Speed(char* out, std::size_t size, double pixelsPerFrame) {
    std::snprintf(out, size, "%.0f", PerSecond(pixelsPerFrame));
    return out;
}

const char* Acceleration(char* out, std::size_t size, double pixelsPerFrameSquared) {
    std::snprintf(out, size, "%.0f", PerSecondSquared(pixelsPerFrameSquared));
    return out;
}

const char* Whole(char* out, std::size_t size, double value) {
    std::snprintf(out, size, "%.0f", value);
    return out;
}

const char* Stamina(char* out, std::size_t size, double points) {
    return Whole(out, size, points);
}

const char* Regeneration(char* out, std::size_t size, double pointsPerFrame) {
    std::snprintf(out, size, "%.1f", PerSecond(pointsPerFrame));
    return out;
}

const char* Seconds(char* out, std::size_t size, double seconds) {
    std::snprintf(out, size, "%.2f", seconds);
    return out;
}

}  // namespace UnitText

// UnitText: how the additions' panels write a bug's numbers, in one set of units everywhere:
// life and ages in minutes and seconds of game time, speed in px/s, acceleration in px/s^2,
// stamina in points, regeneration in points/s, race times in seconds to two places. Each
// writer takes the game's own measure (frames, pixels per frame, points per frame).
#pragma once

#include <cstddef>

namespace UnitText {

inline constexpr double kFramesPerSecond = 50.0;

// The game's per-frame measures in the shown ones.
double PerSecond(double perFrame);
double PerSecondSquared(double perFrameSquared);

// Each writes into `out` (at most `size` bytes, always ended) and returns it.
// Frames of game time as m:ss, whole seconds (negative reads as 0:00).
const char* Clock(char* out, std::size_t size, double frames);
// Pixels per frame as px/s, whole: "325".
const char* Speed(char* out, std::size_t size, double pixelsPerFrame);
// Pixels per frame squared as px/s^2, whole: "125".
const char* Acceleration(char* out, std::size_t size, double pixelsPerFrameSquared);
// A number without a unit (power, mass), whole: "4".
const char* Whole(char* out, std::size_t size, double value);
// Points, whole: "30".
const char* Stamina(char* out, std::size_t size, double points);
// Points per frame as points/s, to one place: "7.0".
const char* Regeneration(char* out, std::size_t size, double pointsPerFrame);
// Seconds to two places: "6.16".
const char* Seconds(char* out, std::size_t size, double seconds);

// The names of the shown units.
inline constexpr const char* kSpeedUnit = "px/s";
inline constexpr const char* kAccelerationUnit = "px/s^2";
inline constexpr const char* kStaminaUnit = "points";
inline constexpr const char* kRegenerationUnit = "points/s";
inline constexpr const char* kClockUnit = "m:ss";
inline constexpr const char* kSecondsUnit = "s";

}  // namespace UnitText

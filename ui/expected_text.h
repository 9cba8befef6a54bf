// ExpectedText: how the panels word a bug's expected race times: each time in seconds as the
// other race times are shown, and what holds the bug back in its plain race.
#pragma once

#include <cstddef>
#include <cstdint>

struct ExpectedTimes;

namespace ExpectedText {

// Frames of game time as seconds to two places ("2.58"), or "-" for a race the bug would not
// finish; written into `out` (at most `size` bytes, always ended), which is returned.
const char* Time(char* out, std::size_t size, std::int32_t frames);
// The same with its unit ("2.58 s"); "-" alone for a race the bug would not finish.
const char* TimeWithUnit(char* out, std::size_t size, std::int32_t frames);
// What holds the bug back in its plain race: "limited by top speed", "runs out of stamina",
// "limited by power and mass", or "would not live to the finish".
const char* Limit(const ExpectedTimes& times);

}  // namespace ExpectedText

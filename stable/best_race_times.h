// BestRaceTime: the fastest time any genome can run in each race kind, as the race model's
// search found it (tools/find_best_times writes the table). The medals are measured from it.
#pragma once

#include <array>
#include <cstdint>

#include "stable/race_result.h"

struct BestRaceTime {
    RaceKind kind;
    // Frames of game time from the line-up to the finish.
    std::int32_t frames;
    // A genome (its 33 bits) that runs it.
    std::uint64_t genome;
};

// In RaceKind order.
extern const std::array<BestRaceTime, kRaceKindCount> kBestRaceTimes;

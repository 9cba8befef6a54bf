// BestTimeSearch: the fastest time the race model allows for each race kind, found by trying
// every genome that could hold it: every power, mass, stamina, regeneration and speed, at the
// longest life (the colours play no part in a race). A speed too low to beat the best found so
// far even at full speed over the whole course is passed over untried.
#pragma once

#include <array>
#include <cstdint>

#include "stable/race_result.h"
#include "world/race_model.h"

class ZEMA_GENOM;

struct BestTime {
    // Frames of game time from the line-up to the finish.
    std::int32_t frames = ExpectedTimes::kNever;
    // The genome that runs it (its 33 bits); the first found among equals.
    std::uint64_t genome = 0;
};

// The genes the search walks, each from its lowest to its highest value (inclusive).
struct GeneRanges {
    std::array<int, 2> power{0, 31};
    std::array<int, 2> mass{0, 15};
    std::array<int, 2> stamina{0, 31};
    std::array<int, 2> regeneration{0, 15};
    std::array<int, 2> speed{0, 15};
};

// Best per race kind (RaceKind order). An endurance time is the best of a series' first three
// races.
std::array<BestTime, kRaceKindCount> SearchBestTimes(const RaceModel& model,
                                                     const ZEMA_GENOM& schema,
                                                     const GeneRanges& ranges = {});

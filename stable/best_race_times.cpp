// Written by tools/find_best_times: the fastest time of each race kind that any genome
// can run, by the race model's search over every power, mass, stamina, regeneration
// and speed. Run the tool again when a race rule changes.
#include "stable/best_race_times.h"

const std::array<BestRaceTime, kRaceKindCount> kBestRaceTimes{{
    {RaceKind::Plain, 130, 0x1F03FFE1Full},      // BDU74AN5
    {RaceKind::Endurance, 124, 0x1F03FFE3Full},  // BDU74BPF
    {RaceKind::Stone, 316, 0x1F02FFE3Full},      // BDT2W7NA
}};

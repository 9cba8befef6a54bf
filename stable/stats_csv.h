// Writes the population statistics as CSV text: a header row naming each column with its unit,
// then one row per sample, oldest first.
#pragma once

#include <string>

class PopulationStats;

// Columns: time_s (mean time of the sample's samplings, seconds of game time), first_s, last_s,
// samplings, bugs, max_generation, then <trait>_mean_<unit> and <trait>_max_<unit> per trait.
std::string PopulationCsv(const PopulationStats& stats);

// One row per kept race, oldest first. Columns: end_s (game time it ended in seconds), kind,
// winning_time_s.
std::string RacesCsv(const PopulationStats& stats);

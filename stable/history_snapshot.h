// HistorySnapshot: the statistics' history as the population file keeps it, taken from the
// statistics and put back into them.
#pragma once

#include <optional>

#include "stable/population_snapshot.h"

class PopulationStats;

namespace HistorySnapshot {

// The samples and races kept now, on the history's time line, which `gameFrame` (now on the
// game's own) reaches.
SavedHistory Take(const PopulationStats& stats, long long gameFrame);

// The statistics become the saved history, continued from `gameFrame` on; a file without one
// (its first version) leaves them empty, so nothing of the population it replaced stays.
void Restore(const std::optional<SavedHistory>& history, PopulationStats& stats,
             long long gameFrame);

}  // namespace HistorySnapshot

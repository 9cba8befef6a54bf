// The stable's side of a loaded population: the bugs put back into the world get their saved
// ids, names, race results and lineage records, the remembered dead ancestors return to the
// lineage book, and the session's best races are the file's.
#pragma once

#include <vector>

#include "stable/population_restore.h"
#include "stable/population_snapshot.h"

class BugRegistry;
class LineageBook;
class RaceRecords;
class ZBUG;

// `restored` is what RestoreBugs returned for snapshot.bugs. The registry, the book and the
// records are emptied first; the next id given is at least snapshot.nextId. Bugs without
// parents read as loaded from a file when `fromFile`, else as the snapshot says they came.
void AdoptPopulation(const PopulationSnapshot& snapshot, const std::vector<LiveBug>& restored,
                     const ZBUG& world, BugRegistry& registry, LineageBook& book,
                     RaceRecords& records, bool fromFile = true);

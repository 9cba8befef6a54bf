// Takes one PopulationSample of the living bugs of a world: their number, highest generation
// and the mean and maximum of each followed trait.
#pragma once

#include <optional>

#include "stable/population_sample.h"

class ZBUG;
class ZBUGDATA;

// A trait of one bug in its display unit (px/frame^2, px/s, points, points/s, s).
double StatTraitValue(const ZBUGDATA& record, StatTrait trait);

// The sample of the bugs alive in `world` at game frame `gameFrame`; nothing when none lives.
std::optional<PopulationSample> SamplePopulation(const ZBUG& world, long long gameFrame);

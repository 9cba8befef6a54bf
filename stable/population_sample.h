// PopulationSample: the living population at one moment of game time (or, once merged, the
// average over a run of such moments): how many bugs, the highest generation, and each trait's
// mean and maximum over the living bugs.
#pragma once

#include <array>
#include <cstdint>

#include "stable/stat_trait.h"

struct PopulationSample {
    // Mean and maximum of one trait over the living bugs, in the trait's display unit.
    struct Summary {
        double mean = 0.0;
        double max = 0.0;

        bool operator==(const Summary&) const = default;
    };

    // Game frames of the first and the last sampling this sample holds.
    long long firstFrame = 0;
    long long lastFrame = 0;
    // The mean game frame of its samplings: where it lies on a time axis.
    double frame = 0.0;
    // How many samplings were merged into it (1 for a fresh one).
    long long samplings = 1;
    // Mean number of living bugs over its samplings.
    double bugs = 0.0;
    // Highest generation among the living bugs (the highest of its samplings).
    std::int32_t maxGeneration = 0;
    // Indexed by StatTrait.
    std::array<Summary, kStatTraitCount> traits{};

    bool operator==(const PopulationSample&) const = default;

    // One sample for both: times span both, means are weighted by samplings, maxima the higher.
    // `older` must come before `newer` in game time.
    static PopulationSample Merge(const PopulationSample& older, const PopulationSample& newer);
};

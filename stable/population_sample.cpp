/*
 * Folds two neighbouring samples of a series into one that stands for both. Means are weighted by
 * how many samplings each side holds, so merging repeatedly still gives each sampling equal
 * weight.
 */
#include "stable/population_sample.h"

#include <algorithm>

namespace {

// The weights must not add up to zero. A mean of 10 over 3 samplings and 20 over 1 gives 50 / 4 =
// 12.5.
double Weighted(double a, long long wa, double b, long long wb) {
    const auto fa = static_cast<double>(wa);
    const auto fb = static_cast<double>(wb);
    return (a * fa + b * fb) / (fa + fb);
}

}  // namespace

PopulationSample PopulationSample::Merge(const PopulationSample& older,
                                         const PopulationSample& newer) {
    PopulationSample merged;
    const long long wa = older.samplings;
    const long long wb = newer.samplings;
    // Taken by position without comparing, so swapped arguments would give a span that runs
    // backwards.
    merged.firstFrame = older.firstFrame;
    merged.lastFrame = newer.lastFrame;
    merged.samplings = wa + wb;
    merged.frame = Weighted(older.frame, wa, newer.frame, wb);
    merged.bugs = Weighted(older.bugs, wa, newer.bugs, wb);
    merged.maxGeneration = std::max(older.maxGeneration, newer.maxGeneration);
    for (std::size_t i = 0; i < merged.traits.size(); ++i) {
        merged.traits[i].mean = Weighted(older.traits[i].mean, wa, newer.traits[i].mean, wb);
        merged.traits[i].max = std::max(older.traits[i].max, newer.traits[i].max);
    }
    return merged;
}

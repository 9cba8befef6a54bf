/*
 * Builds each table as one string, header first, by appending fields, commas and line ends in
 * order. Frame counts are turned into seconds on the way out, and both tables share the same
 * number formatting. The header and the rows are written by separate loops, so a column added to
 * one needs its match in the other.
 */
#include "stable/stats_csv.h"

#include <cstdio>

#include "stable/population_stats.h"

namespace {

constexpr double kFramesPerSecond = 50.0;

void Number(std::string& out, double value) {
    char buffer[32];
    // Ten significant digits with trailing zeros dropped: frame 125 becomes 125 / 50 = 2.5 and is
    // written "2.5". The longest result fits well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    out += buffer;
}

void Integer(std::string& out, long long value) {
    out += std::to_string(value);
}

}  // namespace

std::string PopulationCsv(const PopulationStats& stats) {
    std::string out = "time_s,first_s,last_s,samplings,bugs,max_generation";
    for (std::size_t t = 0; t < kStatTraitCount; ++t) {
        const StatTraitInfo& info = StatTraitAt(t);
        // Mean before max, the order in which the row loop writes each summary; sample.traits must
        // likewise follow the order of StatTraitAt.
        for (const char* kind : {"_mean_", "_max_"}) {
            out += ',';
            out += info.column;
            out += kind;
            out += info.columnUnit;
        }
    }
    out += '\n';
    for (const PopulationSample& sample : stats.Samples()) {
        Number(out, sample.frame / kFramesPerSecond);
        out += ',';
        Number(out, static_cast<double>(sample.firstFrame) / kFramesPerSecond);
        out += ',';
        Number(out, static_cast<double>(sample.lastFrame) / kFramesPerSecond);
        out += ',';
        Integer(out, sample.samplings);
        out += ',';
        Number(out, sample.bugs);
        out += ',';
        Integer(out, sample.maxGeneration);
        for (const PopulationSample::Summary& summary : sample.traits) {
            out += ',';
            Number(out, summary.mean);
            out += ',';
            Number(out, summary.max);
        }
        out += '\n';
    }
    return out;
}

std::string RacesCsv(const PopulationStats& stats) {
    std::string out = "end_s,kind,winning_time_s\n";
    for (const RaceTime& race : stats.Races()) {
        Number(out, static_cast<double>(race.endFrame) / kFramesPerSecond);
        out += ',';
        out += race.kind;
        out += ',';
        // Already in seconds, unlike endFrame, so it is not divided.
        Number(out, race.winningSeconds);
        out += '\n';
    }
    return out;
}

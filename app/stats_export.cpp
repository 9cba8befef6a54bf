/*
 * Renders the population statistics as two CSV texts and writes them in turn, the second under a
 * name derived from the first.
 */
#include "app/stats_export.h"

#include "app/game_hub.h"
#include "core/printable_text.h"
#include "engine/output_file.h"
#include "stable/stats_csv.h"

namespace {

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    std::string reason;
    if (!OutputFile::Write(path, text, reason)) {
        error = "cannot write the statistics " + ShownPath(path) + ": " + CutReason(reason);
        return false;
    }
    return true;
}

}  // namespace

std::string RacesPathFor(const std::string& statsPath) {
    const std::size_t slash = statsPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = statsPath.rfind('.');
    // "out.d/stats" has its dot at 3, before nameStart 6, and "out/.stats" has both at 4, so the
    // suffix goes at the end.
    if (dot == std::string::npos || dot <= nameStart) {
        return statsPath + "-races";
    }
    return statsPath.substr(0, dot) + "-races" + statsPath.substr(dot);
}

bool WriteStatsFiles(const std::string& statsPath, std::string& error) {
    const PopulationStats& stats = TheHub().Statistics();
    // A failed first write skips the second; a failed second leaves the first file in place.
    return WriteWhole(statsPath, PopulationCsv(stats), error) &&
           WriteWhole(RacesPathFor(statsPath), RacesCsv(stats), error);
}

// Where the races' table goes beside the statistics' table.
#include <gtest/gtest.h>

#include <utility>

#include "app/stats_export.h"

namespace {

TEST(StatsExportTest, TheRacesFileTakesRacesBeforeTheExtension) {
    // Only the last dot of the file name starts an extension; a dot in a folder's name
    // (out.v2/stats) or one that leads the name (.stats) does not, so there -races goes at the
    // very end.
    const std::pair<const char*, const char*> cases[] = {
        {"stats.csv", "stats-races.csv"},
        {"out/stats", "out/stats-races"},
        {"out.v2/stats", "out.v2/stats-races"},
        {"/tmp/a.b.csv", "/tmp/a.b-races.csv"},
        {".stats", ".stats-races"},
        {"dir/.stats", "dir/.stats-races"},
    };
    for (const auto& [stats, races] : cases) {
        EXPECT_EQ(RacesPathFor(stats), races) << stats;
    }
}

}  // namespace

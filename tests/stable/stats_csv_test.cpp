// The exported table of the population series: its header names each column with its unit, and
// each row reads back as the sample it came from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "stable/population_stats.h"
#include "stable/stats_csv.h"

namespace {

// Splits with getline, so a separator at the very end adds no empty last part: "a\nb\n" gives two
// parts. The line counts below rely on this, as the table ends in a newline.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

TEST(StatsCsvTest, AnEmptySeriesIsTheHeaderAlone) {
    EXPECT_EQ(PopulationCsv(PopulationStats()),
              "time_s,first_s,last_s,samplings,bugs,max_generation,"
              "acceleration_mean_px_per_frame2,acceleration_max_px_per_frame2,"
              "max_speed_mean_px_per_s,max_speed_max_px_per_s,"
              "stamina_mean_points,stamina_max_points,"
              "regeneration_mean_points_per_s,regeneration_max_points_per_s,"
              "life_span_mean_s,life_span_max_s\n");
}

// Frames turn into seconds at 50 a second: frame 75 reads 1.5, and the span from 50 to 100 reads 1
// to 2.
TEST(StatsCsvTest, EachSampleIsOneRowInSecondsOfGameTime) {
    PopulationStats stats;
    PopulationSample merged;
    merged.firstFrame = 50;
    merged.lastFrame = 100;
    merged.frame = 75;
    merged.samplings = 2;
    merged.bugs = 4.5;
    merged.maxGeneration = 3;
    for (std::size_t t = 0; t < kStatTraitCount; ++t) {
        // Each trait gets its own mean and maximum, so a swapped or shifted column shows up. The
        // fractions are exact in binary.
        merged.traits[t] = {0.125 + static_cast<double>(t), 1000.5 + static_cast<double>(t)};
    }
    stats.Add(merged);
    PopulationSample single = merged;
    single.firstFrame = single.lastFrame = 150;
    single.frame = 150;
    single.samplings = 1;
    stats.Add(single);

    const std::vector<std::string> lines = Split(PopulationCsv(stats), '\n');
    ASSERT_EQ(lines.size(), 3u);
    const std::size_t columns = Split(lines[0], ',').size();
    const std::vector<std::string> row = Split(lines[1], ',');
    // A row must have as many cells as the header has names, or the units above it would belong to
    // other values.
    ASSERT_EQ(row.size(), columns);
    const std::vector<std::string> start = {"1.5", "1", "2", "2", "4.5", "3"};
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(row[i], start[i]) << "column " << i;
    }
    // After the six leading columns each trait takes two, mean then maximum: trait 0 is in cells 6
    // and 7, trait 1 in 8 and 9.
    for (std::size_t t = 0; t < kStatTraitCount; ++t) {
        EXPECT_DOUBLE_EQ(std::strtod(row[6 + 2 * t].c_str(), nullptr), merged.traits[t].mean);
        EXPECT_DOUBLE_EQ(std::strtod(row[7 + 2 * t].c_str(), nullptr), merged.traits[t].max);
    }
    EXPECT_EQ(Split(lines[2], ',')[0], "3");
}

}  // namespace

namespace {

TEST(StatsCsvTest, RacesAreOneRowEachWithTheirKindAndWinningTime) {
    PopulationStats stats;
    EXPECT_EQ(RacesCsv(stats), "end_s,kind,winning_time_s\n");
    // The end is given in frames and written in seconds, 1250 / 50 = 25, while the winning time is
    // in seconds already and passes through unchanged.
    stats.AddRace({1250, "race", 7.44});
    stats.AddRace({4000, "endurance", 12.5});
    EXPECT_EQ(RacesCsv(stats), "end_s,kind,winning_time_s\n25,race,7.44\n80,endurance,12.5\n");
}

}  // namespace

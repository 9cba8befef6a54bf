// The population statistics written out as CSV files: the series of samples, and beside it the
// races, in a file named like the first with "-races" before its extension.
#pragma once

#include <string>

// "stats.csv" -> "stats-races.csv", "out/stats" -> "out/stats-races"; a dot that starts the
// file name or lies in a folder name is no extension.
std::string RacesPathFor(const std::string& statsPath);

// Writes both files; false with a reason naming the file that could not be written.
bool WriteStatsFiles(const std::string& statsPath, std::string& error);

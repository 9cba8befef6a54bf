#include "app/stats_export.h"

#include <cstdio>

#include "app/game_time.h"
#include "stable/stats_csv.h"

namespace {

// Writes through a temporary file renamed into place, so a failed write never leaves half a
// table under the name.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write the statistics " + path;
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write the statistics " + path;
        return false;
    }
    return true;
}

}  // namespace

std::string RacesPathFor(const std::string& statsPath) {
    const std::size_t slash = statsPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = statsPath.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) {
        return statsPath + "-races";
    }
    return statsPath.substr(0, dot) + "-races" + statsPath.substr(dot);
}

bool WriteStatsFiles(const std::string& statsPath, std::string& error) {
    return WriteWhole(statsPath, PopulationCsv(populationStats), error) &&
           WriteWhole(RacesPathFor(statsPath), RacesCsv(populationStats), error);
}

// PopulationFile: the population file's JSON text, written from a snapshot and read back with
// every value checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "stable/population_snapshot.h"

class PopulationFile {
  public:
    static constexpr std::string_view kFormat = "zemabugs-population";
    // 2: the statistics' history and the names the player chose. Files of version 1 still load.
    static constexpr int kVersion = 2;
    static constexpr std::size_t kMaxBugs = 10000;
    // Dead ancestors reach back three generations: at most 14 for each living bug.
    static constexpr std::size_t kMaxAncestors = 14 * kMaxBugs;
    // A full file of 10,000 bugs and their ancestors stays far below this.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // The file's text: the format and version first, one bug or ancestor a line.
    static std::string Write(const PopulationSnapshot& snapshot);

    // Reads a file's text. Anything but a whole, valid population of this format and a version
    // this game knows is refused: false, with a one-line reason for the player, and
    // `snapshot` untouched.
    static bool Read(std::string_view text, PopulationSnapshot& snapshot, std::string& reason);

    // How many bugs a file of this format holds, from one pass over its text that keeps
    // nothing: for offering the save slot at start without reading it whole. A text that is not
    // JSON, not of this format, or holds more than 10,000 bugs is refused; Read may still refuse
    // a file this counts.
    static bool CountBugs(std::string_view text, std::size_t& count, std::string& reason);
};

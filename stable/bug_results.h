// BugResults: one bug's race record: races run to the end, wins, podium places, its best
// winning time and where it placed last.
#pragma once

#include <cstdint>

struct BugResults {
    std::int32_t races = 0;
    std::int32_t wins = 0;
    // Places 1 to 3.
    std::int32_t podiums = 0;
    // Seconds of its fastest win; negative while it has won nothing.
    double bestTime = -1.0;
    // Its place in the last race it finished; 0 before its first.
    std::int32_t lastPlace = 0;
};

// RaceTime: one finished race as the statistics keep it: the game frame it ended in, its kind
// and the winner's time from the start.
#pragma once

#include <string_view>

struct RaceTime {
    long long endFrame = 0;
    // "race", "endurance" or "stone"; always a literal, so the record owns no text.
    std::string_view kind;
    // Seconds of game time from the start to the winner crossing the finish line.
    double winningSeconds = 0.0;
};

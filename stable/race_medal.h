// RaceMedal: what a race's winning time earns against the fastest time its kind allows: gold
// within 2 % of it, silver within 8 %, bronze within 20 %.
//
// Why these: the fastest plain race is over in well under three seconds, so 2 % is a frame or
// three: only a bug bred to the top of every racing gene gets there. A bug one step short in
// one gene lands within 8 %, and a good third or fourth generation within 20 %; a fresh
// population's winners are mostly slower, so a medal always means breeding.
#pragma once

#include <cstdint>

#include "stable/race_result.h"

enum class Medal : std::uint8_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// "gold", "silver", "bronze"; "none" for none.
const char* MedalName(Medal medal);
// "Gold", "Silver", "Bronze" for the banner; empty for none.
const char* MedalTitle(Medal medal);
// The medal a winning time of `frames` earns in this kind; none for no time (below 1).
Medal MedalFor(RaceKind kind, std::int64_t frames);
// The longest winning time, in frames, that still earns the medal in this kind.
std::int64_t MedalLimit(RaceKind kind, Medal medal);
// Reads a name written by MedalName; false for any other text.
bool ParseMedal(const char* name, Medal& medal);

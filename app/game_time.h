// The game's time as the player steers it, and what is recorded along it: the pause and speed,
// the population statistics, and the two functions the engine runs for them, once per shown
// frame and once per frame of game time.
#pragma once

#include <string>

#include "app/time_control.h"
#include "stable/population_stats.h"

extern TimeControl timeControl;
// The hub's population statistics.
extern PopulationStats& populationStats;

// Once per shown frame, before any game time runs, paused or not: the additions' keys and
// overlays, the pause and speed keys (which set how many game frames this shown frame runs),
// Ctrl+S and the F12 screenshot.
bool shownFrameFunc();
// One frame of game time: the game's frame function, then a statistics sampling every
// PopulationStats::kSampleEvery game frames while bugs live.
bool gameFrameFunc();
// Writes the statistics' two tables into the state folder and shows a notice naming them;
// returns the first file's path, or empty when they could not be written.
std::string SaveStatsToStateFolder();
// Running at 1x with empty statistics, as at the start of a run.
void ResetGameTime();

// The game's time as the player steers it, and what is recorded along it: the pause and speed,
// the population statistics, and the two functions the engine runs for them, once per shown
// frame and once per frame of game time.
#pragma once

#include "app/time_control.h"
#include "stable/population_stats.h"

extern TimeControl timeControl;
extern PopulationStats populationStats;
// The graphs overlay is open (G toggles it, Escape closes it).
extern bool graphsOpen;

// Once per shown frame, before any game time runs, paused or not: the pause and speed keys
// (which set how many game frames this shown frame runs), the graphs key and the F12
// screenshot.
bool shownFrameFunc();
// One frame of game time: the game's frame function, then a statistics sampling every
// PopulationStats::kSampleEvery game frames while bugs live.
bool gameFrameFunc();
// Draws the open overlay over the finished screen.
void DrawTimeOverlays();
// Running at 1x with empty statistics and the graphs closed, as at the start of a run.
void ResetGameTime();

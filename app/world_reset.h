// The world reset shared by start-up, the frame commands and the intro's end.
#pragma once

// Empties both scenes and the population, adds the mouse probe, restarts the shell clock and
// forgets the logo.
void resetWorld();

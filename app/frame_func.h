// The per-frame update: world first, then the player's commands, the logo fade and the clock.
#pragma once

// One frame of game time, run by the engine as many times per shown frame as the game speed
// asks (none while paused); always false, so only closing the window ends the game.
bool frameFunc();

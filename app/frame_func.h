// The per-frame update: world first, then the player's commands, the logo fade and the clock.
#pragma once

// Called by the engine once per frame before rendering; always false, so only closing the
// window ends the game.
bool frameFunc();

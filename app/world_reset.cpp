/*
 * Empties the shared world first, then adds the cursor to it and clears clocks and logo.
 */
#include "app/world_reset.h"

#include "app/game_globals.h"

void resetWorld() {
    mainScene->RemoveAllObjects();
    underlayScene->RemoveAllObjects();
    bugWorld.RemoveAll();
    bugWorld.AddCursor(0.0f, 0.0f);
    frameClock = 0.0f;
    commandReadyAt = 0.0f;
    logoObject.Reset();
}

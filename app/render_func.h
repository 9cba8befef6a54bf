// Drawing one frame: background, race lines, scenes, bug panel, counter, footer and overlays.
#pragma once

#include "app/draw_line.h"

// Called by the engine once per frame after frameFunc; always false.
bool renderFunc();

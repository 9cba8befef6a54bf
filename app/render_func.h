// Drawing one frame: background, race lines, scenes, bug panel, counter, footer and overlays.
#pragma once

// Called by the engine once per frame after frameFunc; always false.
bool renderFunc();

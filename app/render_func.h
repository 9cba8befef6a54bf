// Drawing one frame: background, race lines, scenes, bug panel, counter, footer and overlays.
#pragma once

#include <cstdint>

class HGE;

// Called by the engine once per frame after frameFunc; always false.
bool renderFunc();

// A line in the given colour at depth z; nothing without an engine. Note the colour comes
// before the coordinates here and after them in the engine's call.
void DrawLine(HGE* hge, std::uint32_t colour, float x1, float y1, float x2, float y2, float z);

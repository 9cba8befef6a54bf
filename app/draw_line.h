// DrawLine: one line of the game's screen, as the race lines, the footer and the bug panel's
// bars draw it.
#pragma once

#include <cstdint>

class HGE;

// A line in the given colour at depth z; nothing without an engine. Note the colour comes
// before the coordinates here and after them in the engine's call.
void DrawLine(HGE* hge, std::uint32_t colour, float x1, float y1, float x2, float y2, float z);

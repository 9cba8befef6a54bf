// The information panel over the bugs: labels, life and stamina bars, the hovered bug's parent
// circles and property lines.
#pragma once

#include <cstdint>

class HGE;

// Draws the panel for every bug of the main scene; runs after both scenes are drawn.
void DrawBugInfo();

// The outline of a circle as `segments` straight chords (8 when segments is 0 or less);
// nothing without an engine.
void DrawCircle(HGE* hge, int segments, std::uint32_t colour, float x, float y, float radius,
                float z);

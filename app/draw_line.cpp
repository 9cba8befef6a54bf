/*
 * Forwards one line to the engine, or returns early without one.
 */
#include "app/draw_line.h"

#include "engine/hge.h"

void DrawLine(HGE* hge, std::uint32_t colour, float x1, float y1, float x2, float y2, float z) {
    if (hge == nullptr) {
        return;
    }
    hge->Gfx_RenderLine(x1, y1, x2, y2, colour, z);
}

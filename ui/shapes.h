// Shapes: the plain rectangles and rings that the lineage panels and the selection draw, made
// of the engine's quads and lines without allocating.
#pragma once

#include <cstdint>

class HGE;

namespace Shapes {

// A filled rectangle.
void FillRect(HGE& engine, float x, float y, float width, float height, std::uint32_t colour);
// A 1-pixel outline just inside the rectangle.
void FrameRect(HGE& engine, float x, float y, float width, float height, std::uint32_t colour);
// A circle of line segments around (x, y).
void Ring(HGE& engine, float x, float y, float radius, std::uint32_t colour);

}  // namespace Shapes

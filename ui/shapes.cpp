/*
 * Draws flat shapes straight through the engine: a fill is one untextured quad built on the stack,
 * while outlines and circles are chains of lines that end where they began. Nothing is kept
 * between calls.
 */
#include "ui/shapes.h"

#include <cmath>
#include <numbers>

#include "engine/hge.h"

namespace Shapes {

void FillRect(HGE& engine, float x, float y, float width, float height, std::uint32_t colour) {
    hgeQuad quad;
    // The corners run round the edge from the top left; a crossed order would fold the quad over
    // itself.
    const float xs[4] = {x, x + width, x + width, x};
    const float ys[4] = {y, y, y + height, y + height};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].col = colour;
    }
    quad.tex = 0;
    quad.blend = HGE_BLEND_DEFAULT;
    engine.Gfx_RenderQuad(&quad);
}

void FrameRect(HGE& engine, float x, float y, float width, float height, std::uint32_t colour) {
    // The far edges lie inside the size: x 10 and width 5 put the upright lines at 10 and 14.
    const float right = x + width - 1.0f;
    const float bottom = y + height - 1.0f;
    engine.Gfx_RenderLine(x, y, right, y, colour, 0.0f);
    engine.Gfx_RenderLine(right, y, right, bottom, colour, 0.0f);
    engine.Gfx_RenderLine(right, bottom, x, bottom, colour, 0.0f);
    engine.Gfx_RenderLine(x, bottom, x, y, colour, 0.0f);
}

void Ring(HGE& engine, float x, float y, float radius, std::uint32_t colour) {
    constexpr int kSegments = 32;
    constexpr float kStep = 2.0f * std::numbers::pi_v<float> / static_cast<float>(kSegments);
    float fromX = x + radius;
    float fromY = y;
    // Counting up to kSegments itself closes the ring: 32 steps of 11.25 degrees make the full
    // turn.
    for (int i = 1; i <= kSegments; ++i) {
        const float angle = kStep * static_cast<float>(i);
        const float toX = x + radius * std::cos(angle);
        const float toY = y + radius * std::sin(angle);
        engine.Gfx_RenderLine(fromX, fromY, toX, toY, colour, 0.0f);
        fromX = toX;
        fromY = toY;
    }
}

}  // namespace Shapes

// Painter: what draws the engine's clears, quads and lines into the frame and reads the
// finished frame back. SDL's renderer and the pixman compositor each implement it.
#pragma once

#include <cstdint>

#include "engine/hge.h"
#include "engine/rgba_image.h"

class Painter {
  public:
    virtual ~Painter() = default;

    // Linear filtering when on, nearest pixel when off (a painter may only draw nearest).
    virtual void SetFilter(bool linear) = 0;
    virtual void Clear(std::uint32_t argb) = 0;
    // The colour of the last Clear: the window's bars around the playfield take it.
    virtual std::uint32_t ClearColour() const = 0;
    virtual void Quad(const hgeQuad& quad) = 0;
    virtual void Line(float x1, float y1, float x2, float y2, std::uint32_t argb) = 0;
    // The pixels of the finished frame.
    virtual bool ReadPixels(RgbaImage& out) = 0;
    // Converts a newly loaded texture into the form this painter draws from, so no frame
    // pays for it later.
    virtual void Prepare(std::uint32_t handle) = 0;
    // Drops the painter's copy of a freed texture.
    virtual void Forget(std::uint32_t handle) = 0;
    // True when the picture stays exactly as drawn until the next drawing call, so a frame
    // that would repeat the last one need not be drawn at all.
    virtual bool KeepsPicture() const { return false; }
};

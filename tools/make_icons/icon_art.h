// The drawing steps of the icon: the bug frame cut from its strip and tinted like a gene
// colour, a rounded tile behind it, a soft shadow, and layering.
#pragma once

#include <cstdint>
#include <string>

#include "tools/make_icons/icon_image.h"

// Frame `index` of an animation strip: square frames as tall as the strip, side by side.
// False with a reason when the strip is empty or has no such frame.
bool ExtractFrame(const RgbaBytes& strip, int index, RgbaBytes& frame, std::string& error);

// Multiplies every channel by the matching channel of an ARGB colour, as the game tints a
// bug's grey sprite with its genes.
void Tint(RgbaBytes& picture, std::uint32_t argb);

// The box around every pixel whose alpha exceeds `threshold`, in pixel edges (a lone pixel
// at (2, 3) gives left 2, top 3, right 3, bottom 4). Empty when no pixel passes.
struct PixelBounds {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool empty = true;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};
PixelBounds OpaqueBounds(const IconImage& image, float threshold);

// A `size` square canvas with an opaque rounded square of colour `rgb` (0xRRGGBB), inset by
// `margin` pixels on each side, its corners rounded with `radius` and edges anti-aliased.
IconImage RoundedTile(int size, int margin, float radius, std::uint32_t rgb);

// `source` scaled by `scale` onto a transparent `size` square canvas, the source point
// (sourceX, sourceY) landing on the canvas point (targetX, targetY), to a fraction of a pixel.
// Shrinking and enlarging both use a cubic filter; beyond its edges the source is clear.
IconImage PlaceScaled(const IconImage& source, int size, float scale, float sourceX, float sourceY,
                      float targetX, float targetY);

// Blurs colour and alpha with three box passes each way (close to a Gaussian).
void BoxBlur(IconImage& image, int radius);

// A black silhouette of `image` at `opacity`.
IconImage Silhouette(const IconImage& image, float opacity);

// Layers `top` over `bottom` (same size) with the "over" operator.
void Over(IconImage& bottom, const IconImage& top);

// QuadMapping: where a textured quad lands on the frame when its corners form a parallelogram
// (any sprite, scaled, flipped or turned): the texels it shows, the frame pixels it may touch
// (already clipped to the frame) and the affine map from those pixels back to the texels.
#pragma once

#include "engine/hge.h"

struct QuadMapping {
    enum class Shape {
        Empty,   // nothing of it can show on the frame
        Mapped,  // a parallelogram: the fields below describe it
        General  // not a parallelogram, or too extreme for the map: draw it the slow way
    };

    // The texel rectangle shown, inside the texture.
    int texX = 0;
    int texY = 0;
    int texWidth = 0;
    int texHeight = 0;
    // The frame pixels it may touch, half-open, inside the frame.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The point (left + x, top + y) of the frame shows the texel point
    // (a·x + b·y + c, d·x + e·y + f), counted from (texX, texY).
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double e = 0.0;
    double f = 0.0;
    // Upright (not turned): then left..bottom are exactly the pixels whose centres it covers.
    bool upright = false;
    // Upright and one texel to a pixel both ways: filtering would change nothing.
    bool unscaled = false;

    // Texture coordinates are clamped to 0..1, as the SDL path does.
    static Shape Map(const hgeQuad& quad, int textureWidth, int textureHeight, int frameWidth,
                     int frameHeight, QuadMapping& out);
};

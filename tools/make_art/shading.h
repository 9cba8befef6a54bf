// Shading: paints that make flat shapes look rounded under one light from the upper left.
#pragma once

#include "tools/make_art/canvas.h"

// Light and shade of a domed ellipse (centre, radii, turn as for Ellipse): shadow colour at the
// side away from the light, highlight colour facing it, with a small bright gloss.
// gloss is the strength of that bright spot, 0 for a matt surface.
Paint Dome(Vec2 centre, float rx, float ry, float angle, Rgba shadow, Rgba highlight, float gloss);

// A straight gradient from colour a at point pa to colour b at point pb.
Paint LinearGradient(Vec2 pa, Rgba a, Vec2 pb, Rgba b);

// How much a sphere's surface faces the light, 0 to 1, for a surface normal (nx, ny, nz)
// of unit length with nz toward the viewer.
float Lambert(float nx, float ny, float nz);

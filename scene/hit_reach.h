// HitReach: how far an object's hit circles reach from its position, and how near two objects
// must stand for their circles to touch: the bounds that let a hit test pass over objects that
// cannot be hit.
#pragma once

class DROM_GRAPHICS;
class DROM_OBJECT;

namespace HitReach {

// How far, unscaled, the graphic's circles reach from its hot spot: every circle of an object
// lies within this distance times the object's scale of the object's position, whatever its
// angle. 0 for a graphic without circles.
double OfGraphic(const DROM_GRAPHICS& graphic);

// The object's reach at its scale; 0 without a graphic.
double OfObject(const DROM_OBJECT& object);

// True only when the two objects' circles cannot possibly touch, given each one's reach. The
// exact test works in floats, so a margin far above their rounding keeps every close call for
// it; a NaN or an infinity anywhere makes the answer false, and the exact test decides.
bool FarApart(const DROM_OBJECT& a, double reachA, const DROM_OBJECT& b, double reachB);

// How far along either axis an object of reach at most reachB can stand from a probe at
// (x, y) of reach reachA and still not be FarApart from it. Anything farther on either axis is
// FarApart. Meant for finite numbers.
double NearDistance(float x, float y, double reachA, double reachB);

}  // namespace HitReach

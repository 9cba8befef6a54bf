// DROM_GRAPHICS: a named image of a scene: the sprite of one frame, the frame strip it is cut
// from, and the collision circles that outline it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/hge.h"
#include "scene/drom_collision_circle.h"

class hgeSprite;

class DROM_GRAPHICS {
  public:
    // Cuts the first frame (0, 0, frameWidth, frameHeight) out of the texture as an opaque
    // white sprite. A strip smaller than one frame is taken as one frame.
    DROM_GRAPHICS(std::string_view graphicName, HTEXTURE texture, float frameWidth,
                  float frameHeight, float areaWidth, float areaHeight);
    ~DROM_GRAPHICS();

    DROM_GRAPHICS(const DROM_GRAPHICS&) = delete;
    DROM_GRAPHICS& operator=(const DROM_GRAPHICS&) = delete;

    std::string name;
    // Shared by every object of this graphic; each object sets its frame and tint on it just
    // before it is drawn.
    std::unique_ptr<hgeSprite> sprite;
    DROM_COLLISIONCIRCLE circles;
    float stripWidth;
    float stripHeight;
};

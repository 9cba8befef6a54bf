/*
 * Builds a graphic's one-frame sprite and raises a strip side shorter than the frame to the
 * frame's own length.
 */
#include "scene/drom_graphics.h"

#include "gfx/hge_sprite.h"

namespace {

float AtLeast(float value, float minimum) {
    return value < minimum ? minimum : value;
}

}  // namespace

DROM_GRAPHICS::DROM_GRAPHICS(std::string_view graphicName, HTEXTURE texture, float frameWidth,
                             float frameHeight, float areaWidth, float areaHeight)
    : name(graphicName),
      sprite(std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, frameWidth, frameHeight)),
      stripWidth(AtLeast(areaWidth, frameWidth)),
      stripHeight(AtLeast(areaHeight, frameHeight)) {
    sprite->SetColor(0xFFFFFFFF);
    sprite->SetBlendMode(HGE_BLEND_DEFAULT);
}

// Defined here because deleting the sprite needs the complete hgeSprite type, which the header
// only forward declares.
DROM_GRAPHICS::~DROM_GRAPHICS() = default;

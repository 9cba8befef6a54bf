#include "scene/drom_object.h"

#include <cmath>

#include "gfx/hge_sprite.h"
#include "scene/drom_graphics.h"

namespace {

// The game runs on one thread; the counter only ever grows, and 64 bits never wrap in a run.
std::uint64_t NextSerial() {
    static std::uint64_t lastSerial = 0;
    return ++lastSerial;
}

}  // namespace

DROM_OBJECT::DROM_OBJECT(std::string_view objectName, DROM_GRAPHICS* objectGraphic, float posX,
                         float posY, std::int32_t objectNumber)
    : x(posX),
      y(posY),
      name(objectName),
      number(objectNumber),
      graphic(objectGraphic),
      depth(posY),
      serial(NextSerial()) {}

void DROM_OBJECT::SelectFrame() {
    if (graphic == nullptr || !graphic->sprite) {
        return;
    }
    hgeSprite& sprite = *graphic->sprite;
    const float frameWidth = sprite.GetWidth();
    const float frameHeight = sprite.GetHeight();
    // Rows of the strip, rounded down. A graphic with no frame height holds no rows, and the
    // count stays a double so that no size ever has to squeeze into an int.
    const double rows = frameHeight > 0.0f ? std::floor(static_cast<double>(graphic->stripHeight) /
                                                        static_cast<double>(frameHeight))
                                           : 0.0;
    if (!(row >= 0 && static_cast<double>(row) < rows)) {
        row = 0;
    }
    sprite.SetTextureRect(static_cast<float>(frame) * frameWidth,
                          static_cast<float>(row) * frameHeight, frameWidth, frameHeight);
}

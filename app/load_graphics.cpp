#include "app/load_graphics.h"

#include <cstdint>
#include <new>

#include "engine/hge.h"
#include "gfx/hge_sprite.h"

namespace {

// One graphic of the game. Sizes and coordinates in texture pixels; the hot spot and the
// circle are measured from the frame's top-left corner.
struct GraphicRow {
    const char* name;  // null: the maker's address, given at run time
    const char* file;
    float frameWidth;
    float frameHeight;
    float stripWidth;
    float stripHeight;
    std::uint32_t colour;
    float hotX;
    float hotY;
    bool hasCircle;
    float circleX;
    float circleY;
    float circleRadius;
};

constexpr GraphicRow kGraphics[] = {
    {nullptr, "graphics\\kelvarn.png", 377, 166, 0, 0, 0xFFFFFFFF, 188, 83, false, 0, 0, 0},
    {"mouse cursor", "graphics\\cursor.png", 4, 4, 0, 0, 0xFFFFFFFF, 2, 2, true, 2, 2, 2},
    {"zbugbug", "graphics\\bug.png", 46, 46, 368, 46, 0xFFF0F0F0, 23, 16, true, 23, 16, 15},
    {"zbugstone", "graphics\\stone.png", 24, 24, 192, 24, 0xFFFFFFFF, 12, 12, true, 12, 14, 8},
};

// Holds the loader's own engine reference and gives it back however loading ends.
struct EngineReference {
    void operator()(HGE* engine) const { engine->Release(); }
};

bool MakeFont(const char* filename, std::unique_ptr<hgeFont>& font) {
    font.reset(new (std::nothrow) hgeFont(filename));
    return font != nullptr;
}

}  // namespace

bool loadGraphics(DROM& scene, const char* makerAddress, std::unique_ptr<hgeFont>& mainFont,
                  std::unique_ptr<hgeFont>& smallFont) {
    if (!MakeFont("graphics\\font.fnt", mainFont) ||
        !MakeFont("graphics\\fontsmall.fnt", smallFont)) {
        return true;
    }
    const std::unique_ptr<HGE, EngineReference> engine(hgeCreate(HGE_VERSION));
    if (!engine) {
        return true;
    }
    for (const GraphicRow& row : kGraphics) {
        const char* name = row.name != nullptr ? row.name : makerAddress;
        if (name == nullptr) {
            name = "";
        }
        HTEXTURE texture = engine->Texture_Load(row.file, 0, false);
        const int width = texture != 0 ? engine->Texture_GetWidth(texture, true) : 0;
        const int height = texture != 0 ? engine->Texture_GetHeight(texture, true) : 0;
        if (texture != 0 && (static_cast<float>(width) < row.frameWidth ||
                             static_cast<float>(height) < row.frameHeight)) {
            // A frame would be cut from pixels the picture does not have: the graphic is
            // treated as missing rather than drawn from outside its texture.
            engine->System_Log("Image %s is %d x %d pixels, smaller than one frame of %d x %d.",
                               row.file, width, height, static_cast<int>(row.frameWidth),
                               static_cast<int>(row.frameHeight));
            engine->Texture_Free(texture);
            texture = 0;
        }
        DROM_GRAPHICS* graphic = scene.AddGraphic(name, texture, row.frameWidth, row.frameHeight,
                                                  row.stripWidth, row.stripHeight);
        if (graphic == nullptr || !graphic->sprite || graphic->sprite->GetTexture() == 0) {
            return true;
        }
        hgeSprite& sprite = *graphic->sprite;
        sprite.SetColor(row.colour);
        sprite.SetBlendMode(HGE_BLEND_DEFAULT);
        sprite.SetHotSpot(row.hotX, row.hotY);
        if (row.hasCircle) {
            graphic->circles.AddCircle(row.circleX, row.circleY, row.circleRadius);
        }
    }
    return false;
}

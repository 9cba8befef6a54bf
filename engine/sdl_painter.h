// SdlPainter: draws the engine's quads, lines and clears with an SDL renderer and reads the
// finished frame back; the window and the headless backend share it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/hge.h"
#include "engine/rgba_image.h"
#include "engine/sdl_deleter.h"
#include "engine/texture_table.h"

class SdlPainter {
  public:
    // The renderer belongs to the backend and must outlive the painter.
    SdlPainter(SDL_Renderer* renderer, const TextureTable& textures);

    // Linear filtering when on, nearest pixel when off.
    void SetFilter(bool linear);
    void Clear(std::uint32_t argb);
    // The colour of the last Clear: the window's bars around the playfield take it.
    std::uint32_t ClearColour() const { return clearColour_; }
    void Quad(const hgeQuad& quad);
    void Line(float x1, float y1, float x2, float y2, std::uint32_t argb);
    // The pixels of the current drawing target.
    bool ReadPixels(RgbaImage& out);
    // Drops the renderer's copy of a freed texture.
    void Forget(std::uint32_t handle);

  private:
    SDL_Texture* TextureFor(std::uint32_t handle);

    SDL_Renderer* renderer_;
    const TextureTable& textures_;
    std::map<std::uint32_t, SdlTexturePtr> uploaded_;
    bool linear_ = true;
    std::uint32_t clearColour_ = 0xFF000000;
};

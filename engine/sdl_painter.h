// SdlPainter: draws the engine's quads, lines and clears with an SDL renderer and reads the
// finished frame back: the window's painter on an accelerated renderer, and the fallback
// wherever the pixman compositor cannot be used.
#pragma once

#include <cstdint>
#include <map>

#include "engine/painter.h"
#include "engine/sdl_deleter.h"
#include "engine/texture_table.h"

class SdlPainter : public Painter {
  public:
    // The renderer belongs to the backend and must outlive the painter.
    SdlPainter(SDL_Renderer* renderer, const TextureTable& textures);

    // Linear filtering when on, nearest pixel when off.
    void SetFilter(bool linear) override;
    void Clear(std::uint32_t argb) override;
    std::uint32_t ClearColour() const override { return clearColour_; }
    void Quad(const hgeQuad& quad) override;
    void Line(float x1, float y1, float x2, float y2, std::uint32_t argb) override;
    // The pixels of the current drawing target.
    bool ReadPixels(RgbaImage& out) override;
    void Prepare(std::uint32_t handle) override { TextureFor(handle); }
    void Forget(std::uint32_t handle) override;

  private:
    SDL_Texture* TextureFor(std::uint32_t handle);
    // The size quads are drawn on, in the renderer's (logical) pixels.
    bool TargetSize(float& width, float& height) const;
    // Draws the part of the quad inside the target.
    void DrawClipped(const hgeQuad& quad, SDL_Texture* texture, const float* uv, float width,
                     float height);

    SDL_Renderer* renderer_;
    const TextureTable& textures_;
    std::map<std::uint32_t, SdlTexturePtr> uploaded_;
    // The renderer's preferred texture format: drawing from it needs no conversion.
    std::uint32_t textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    bool linear_ = true;
    std::uint32_t clearColour_ = 0xFF000000;
};

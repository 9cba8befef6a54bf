#include "engine/sdl_painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this a coordinate is garbage; the software rasteriser would turn it into integer
// overflow, so such a primitive is dropped instead.
constexpr float kCoordinateLimit = 1.0e6f;

bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit;
}

SDL_Color ToSdlColor(std::uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

float ClampUnit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

SDL_BlendMode BlendFor(int blend) {
    // Bit 1 chooses alpha blending over additive blending; colour is always multiplied.
    return (blend & 2) != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const TextureTable& textures)
    : renderer_(renderer), textures_(textures) {}

void SdlPainter::SetFilter(bool linear) {
    linear_ = linear;
    for (auto& [handle, texture] : uploaded_) {
        SDL_SetTextureScaleMode(texture.get(),
                                linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

void SdlPainter::Clear(std::uint32_t argb) {
    clearColour_ = argb;
    const SDL_Color c = ToSdlColor(argb);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlPainter::Quad(const hgeQuad& quad) {
    float xy[8];
    SDL_Color colors[4];
    float uv[8];
    for (int i = 0; i < 4; ++i) {
        const hgeVertex& v = quad.v[i];
        if (!Usable(v.x) || !Usable(v.y)) {
            return;
        }
        xy[2 * i] = v.x;
        xy[2 * i + 1] = v.y;
        colors[i] = ToSdlColor(v.col);
        // SDL refuses the whole draw if one coordinate strays outside 0..1.
        uv[2 * i] = ClampUnit(v.tx);
        uv[2 * i + 1] = ClampUnit(v.ty);
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_BlendMode blend = BlendFor(quad.blend);
    SDL_Texture* texture = nullptr;
    if (quad.tex != 0) {
        texture = TextureFor(quad.tex);
        if (texture == nullptr) {
            return;  // a freed or foreign handle: nothing sensible to show
        }
        SDL_SetTextureBlendMode(texture, blend);
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    // An untextured quad carries pixel-valued coordinates that mean nothing here; pass none.
    SDL_RenderGeometryRaw(renderer_, texture, xy, static_cast<int>(2 * sizeof(float)), colors,
                          static_cast<int>(sizeof(SDL_Color)), texture ? uv : nullptr,
                          texture ? static_cast<int>(2 * sizeof(float)) : 0, 4, kIndices, 6,
                          static_cast<int>(sizeof(int)));
}

void SdlPainter::Line(float x1, float y1, float x2, float y2, std::uint32_t argb) {
    if (!Usable(x1) || !Usable(y1) || !Usable(x2) || !Usable(y2)) {
        return;
    }
    const SDL_Color c = ToSdlColor(argb);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
}

bool SdlPainter::ReadPixels(RgbaImage& out) {
    int width = 0;
    int height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &width, &height) != 0) {
            return false;
        }
    } else if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(out.ByteCount(), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                                width * 4) == 0;
}

void SdlPainter::Forget(std::uint32_t handle) {
    uploaded_.erase(handle);
}

SDL_Texture* SdlPainter::TextureFor(std::uint32_t handle) {
    if (const auto it = uploaded_.find(handle); it != uploaded_.end()) {
        return it->second.get();
    }
    const RgbaImage* image = textures_.Find(handle);
    if (image == nullptr) {
        return nullptr;
    }
    SdlTexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, image->width, image->height));
    if (!texture ||
        SDL_UpdateTexture(texture.get(), nullptr, image->pixels.data(), image->width * 4) != 0) {
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture.get(), linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_Texture* raw = texture.get();
    uploaded_[handle] = std::move(texture);
    return raw;
}

/*
 * Issues SDL renderer calls for one drawing target and keeps a texture for each picture handle it
 * has drawn or prepared. Quad is the main path: it checks and converts the corners, gets a texture
 * from TextureFor, then either draws directly or goes through DrawClipped when a corner lies
 * outside the size TargetSize reports. TextureFor uploads a picture from the shared table on first
 * use and answers from its own map afterwards, so Forget has to be called when a handle is dropped
 * or its texture stays drawable. Draw colour and blend mode are renderer state, so each drawing
 * method sets what it needs before drawing.
 */
#include "engine/sdl_painter.h"

#include "engine/quad_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Beyond this a coordinate is garbage; the software rasteriser would turn it into integer
// overflow, so such a primitive is dropped instead.
constexpr float kCoordinateLimit = 1.0e6f;

// NaN and both infinities fail here as well as oversized values; the callers then drop the whole
// quad or line, not just the bad corner.
bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit;
}

// Alpha is the top byte and each cast keeps only the low eight bits: 0x80FF4000 becomes red 255,
// green 64, blue 0, alpha 128.
SDL_Color ToSdlColor(std::uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

// Anything not finite becomes 0, positive infinity included, because std::clamp would let NaN
// through.
float ClampUnit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The first format the renderer lists is the one it draws from fastest; only a plain 32-bit
// format with alpha will do for the game's pictures.
std::uint32_t PreferredTextureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 format = info.texture_formats[i];
            // Four bytes per pixel is a requirement of TextureFor, which uses one pitch of width *
            // 4 for both the source and the converted pixels.
            if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_BYTESPERPIXEL(format) == 4 &&
                SDL_ISPIXELFORMAT_ALPHA(format)) {
                return format;
            }
        }
    }
    // This is the byte order the pictures already have, so TextureFor uploads them without
    // converting.
    return SDL_PIXELFORMAT_RGBA32;
}

// The other bits have no effect: 3 blends just as 2 does, and 5 adds just as 0 does.
SDL_BlendMode BlendFor(int blend) {
    // Bit 1 chooses alpha blending over additive blending; colour is always multiplied.
    return (blend & 2) != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const TextureTable& textures)
    : renderer_(renderer), textures_(textures), textureFormat_(PreferredTextureFormat(renderer)) {}

void SdlPainter::SetFilter(bool linear) {
    linear_ = linear;
    // SDL keeps the scale mode on each texture, so those already uploaded must be changed one by
    // one; later uploads read linear_ in TextureFor.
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
        // This returns before any SDL state has been touched, so a dropped quad leaves the
        // renderer as it was.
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
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run around
    // the outline, not row by row.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_BlendMode blend = BlendFor(quad.blend);
    SDL_Texture* texture = nullptr;
    if (quad.tex != 0) {
        texture = TextureFor(quad.tex);
        if (texture == nullptr) {
            return;  // a freed or foreign handle: nothing sensible to show
        }
        // Textured geometry takes its blend mode from the texture and untextured geometry takes it
        // from the renderer, so both are set. It is set for every quad because one texture may be
        // drawn with different blends.
        SDL_SetTextureBlendMode(texture, blend);
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    float width = 0.0f;
    float height = 0.0f;
    // Corners exactly on the border count as inside. When the target size is unknown the quad is
    // drawn without clipping.
    if (TargetSize(width, height) &&
        std::any_of(std::begin(quad.v), std::end(quad.v), [width, height](const hgeVertex& v) {
            return v.x < 0.0f || v.y < 0.0f || v.x > width || v.y > height;
        })) {
        DrawClipped(quad, texture, uv, width, height);
        return;
    }
    // An untextured quad carries pixel-valued coordinates that mean nothing here; pass none.
    SDL_RenderGeometryRaw(renderer_, texture, xy, static_cast<int>(2 * sizeof(float)), colors,
                          static_cast<int>(sizeof(SDL_Color)), texture ? uv : nullptr,
                          texture ? static_cast<int>(2 * sizeof(float)) : 0, 4, kIndices, 6,
                          static_cast<int>(sizeof(int)));
}

bool SdlPainter::TargetSize(float& width, float& height) const {
    int w = 0;
    int h = 0;
    // Quad coordinates are in logical pixels when a logical size is set; SDL reports 0 x 0 when
    // none is, and then the real size of the target texture or of the output applies.
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) {
        if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
            SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        } else {
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        }
    }
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return w > 0 && h > 0;
}

void SdlPainter::DrawClipped(const hgeQuad& quad, SDL_Texture* texture, const float* uv,
                             float width, float height) {
    // Cut to the target first: SDL's rasteriser overflows on quads reaching far outside it.
    std::array<ClipVertex, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        const hgeVertex& v = quad.v[i];
        const SDL_Color c = ToSdlColor(v.col);
        // Colours travel as floats so that a corner created by a cut can hold a value between two
        // original corners.
        corners[i] = ClipVertex{v.x,
                                v.y,
                                uv[2 * i],
                                uv[2 * i + 1],
                                static_cast<float>(c.r),
                                static_cast<float>(c.g),
                                static_cast<float>(c.b),
                                static_cast<float>(c.a)};
    }
    const ClipPolygon polygon = ClipQuad(corners, width, height);
    // Fewer than three corners enclose no area, as when the quad lies wholly outside the target.
    if (polygon.count < 3) {
        return;
    }
    // There is room for eight corners, and polygon.count must not exceed that. Eight corners fan
    // into 6 triangles, which takes 18 indices.
    float xy[16];
    float st[16];
    SDL_Color colors[8];
    int indices[18];
    // Rounds and limits before narrowing; without the limit a value of 256 would wrap to 0.
    const auto channel = [](float value) {
        return static_cast<Uint8>(std::clamp(std::lround(value), 0L, 255L));
    };
    for (int i = 0; i < polygon.count; ++i) {
        const ClipVertex& p = polygon.corners[static_cast<std::size_t>(i)];
        xy[2 * i] = p.x;
        xy[2 * i + 1] = p.y;
        // Clamped once more because float arithmetic at a cut may land just outside 0..1, which
        // SDL would refuse.
        st[2 * i] = ClampUnit(p.u);
        st[2 * i + 1] = ClampUnit(p.v);
        colors[i] = SDL_Color{channel(p.r), channel(p.g), channel(p.b), channel(p.a)};
    }
    int indexCount = 0;
    // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4, so indexCount ends at 9.
    for (int i = 1; i + 1 < polygon.count; ++i) {  // a fan from the first corner
        indices[indexCount++] = 0;
        indices[indexCount++] = i;
        indices[indexCount++] = i + 1;
    }
    SDL_RenderGeometryRaw(renderer_, texture, xy, static_cast<int>(2 * sizeof(float)), colors,
                          static_cast<int>(sizeof(SDL_Color)), texture ? st : nullptr,
                          texture ? static_cast<int>(2 * sizeof(float)) : 0, polygon.count, indices,
                          indexCount, static_cast<int>(sizeof(int)));
}

void SdlPainter::Line(float x1, float y1, float x2, float y2, std::uint32_t argb) {
    if (!Usable(x1) || !Usable(y1) || !Usable(x2) || !Usable(y2)) {
        return;
    }
    const SDL_Color c = ToSdlColor(argb);
    // Lines always use alpha blending; the mode stays set on the renderer, which is harmless to
    // Quad because it sets its own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
}

bool SdlPainter::ReadPixels(RgbaImage& out) {
    int width = 0;
    int height = 0;
    // Uses the target's real pixel size, not the logical size that TargetSize prefers, since the
    // read returns real pixels.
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
    // The buffer is tightly packed at four bytes a pixel, matching the width * 4 pitch below. From
    // here on `out` is overwritten even if the read then fails.
    out.pixels.assign(out.ByteCount(), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                                width * 4) == 0;
}

void SdlPainter::Forget(std::uint32_t handle) {
    // Erasing destroys the SDL texture, and an unknown handle is ignored. If the table still holds
    // the picture, the next use uploads it again.
    uploaded_.erase(handle);
}

// The returned pointer is borrowed: it stays valid until Forget is called for the handle or the
// painter is destroyed. Failures are not remembered, so the next request tries again.
SDL_Texture* SdlPainter::TextureFor(std::uint32_t handle) {
    if (const auto it = uploaded_.find(handle); it != uploaded_.end()) {
        return it->second.get();
    }
    const RgbaImage* image = textures_.Find(handle);
    if (image == nullptr) {
        return nullptr;
    }
    SdlTexturePtr texture(SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC,
                                            image->width, image->height));
    if (!texture) {
        return nullptr;
    }
    const int pitch = image->width * 4;
    if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
        if (SDL_UpdateTexture(texture.get(), nullptr, image->pixels.data(), pitch) != 0) {
            return nullptr;
        }
    } else {
        std::vector<unsigned char> converted(image->ByteCount());
        if (SDL_ConvertPixels(image->width, image->height, SDL_PIXELFORMAT_RGBA32,
                              image->pixels.data(), pitch, textureFormat_, converted.data(),
                              pitch) != 0 ||
            SDL_UpdateTexture(texture.get(), nullptr, converted.data(), pitch) != 0) {
            return nullptr;
        }
    }
    SDL_SetTextureScaleMode(texture.get(), linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Taken before the move, which leaves `texture` empty.
    SDL_Texture* raw = texture.get();
    uploaded_[handle] = std::move(texture);
    return raw;
}

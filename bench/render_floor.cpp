/*
 * Turns a list of clears, textured quads and lines into bare SDL calls on a software renderer that
 * paints into a surface in memory. The constructor makes surface and renderer, LoadTexture hands
 * out ids, and the Add methods store Primitives already in SDL's form, so Draw replays them
 * without converting. A texture must be loaded before the quads that use it are added. Draw leaves
 * the list as it is; ClearFrame empties it for the next frame, and ReadPixels copies the picture
 * out.
 */
#include "bench/render_floor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/engine_paths.h"
#include "engine/image_codec.h"
#include "engine/sdl_deleter.h"

namespace {

// Splits 0xAARRGGBB: the casts keep the low eight bits of the shifted value, so 0x80FF4020 gives r
// 0xFF, g 0x40, b 0x20 and a 0x80.
SDL_Color ToSdlColor(std::uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

// One prepared drawing call, in the form SDL takes it.
struct Primitive {
    enum class Kind { Clear, Quad, Line };
    Kind kind = Kind::Clear;
    // Borrowed from State::textures, and null for clears and lines. Textures stay until the
    // destructor, so the pointer remains good while the frame is stored.
    SDL_Texture* texture = nullptr;
    // Packed x, y pairs: four corners for a quad, two end points in the first four floats for a
    // line.
    float xy[8] = {};
    float uv[8] = {};
    // One colour per quad corner; clears and lines use the first alone.
    SDL_Color colors[4] = {};
};

struct FloorTexture {
    SdlTexturePtr texture;
    int width = 0;
    int height = 0;
};

}  // namespace

struct RenderFloor::State {
    SdlSurfacePtr surface;
    SdlRendererPtr renderer;
    std::vector<FloorTexture> textures;
    std::vector<Primitive> frame;
    bool linear = true;
    int quads = 0;
    int lines = 0;
};

RenderFloor::RenderFloor(int width, int height, bool linearFilter)
    : state_(std::make_unique<State>()) {
    state_->linear = linearFilter;
    state_->surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // Without a surface no renderer is made, so Ready covers both failures by testing the
    // renderer.
    if (state_->surface) {
        state_->renderer.reset(SDL_CreateSoftwareRenderer(state_->surface.get()));
    }
    if (state_->renderer) {
        // Lines are drawn half-transparent over the frame, as the game's are.
        SDL_SetRenderDrawBlendMode(state_->renderer.get(), SDL_BLENDMODE_BLEND);
    }
}

RenderFloor::~RenderFloor() {
    // Textures belong to the renderer and go first; the renderer draws into the surface.
    state_->textures.clear();
    state_->renderer.reset();
    state_->surface.reset();
}

bool RenderFloor::Ready() const {
    return state_->renderer != nullptr;
}

int RenderFloor::LoadTexture(const std::string& path) {
    if (!Ready()) {
        return -1;
    }
    std::vector<unsigned char> bytes;
    if (!EnginePaths::ReadFile(path, bytes)) {
        return -1;
    }
    const std::optional<RgbaImage> image = ImageCodec::Decode(bytes.data(), bytes.size());
    if (!image) {
        return -1;
    }
    // ARGB8888 throughout, the software renderer's own format, as SDL's painter draws.
    std::vector<unsigned char> native(image->ByteCount());
    SdlTexturePtr texture(SDL_CreateTexture(state_->renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, image->width, image->height));
    // The tests stop at the first failure, so nothing is converted for a null texture. SDL returns
    // 0 for success, and a row takes width * 4 bytes in both formats.
    if (!texture ||
        SDL_ConvertPixels(image->width, image->height, SDL_PIXELFORMAT_RGBA32, image->pixels.data(),
                          image->width * 4, SDL_PIXELFORMAT_ARGB8888, native.data(),
                          image->width * 4) != 0 ||
        SDL_UpdateTexture(texture.get(), nullptr, native.data(), image->width * 4) != 0) {
        return -1;
    }
    SDL_SetTextureScaleMode(texture.get(),
                            state_->linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The id is the texture's index here. Textures are added at the end and not removed before
    // destruction, so an id once given stays valid.
    state_->textures.push_back(FloorTexture{std::move(texture), image->width, image->height});
    return static_cast<int>(state_->textures.size()) - 1;
}

// An id outside the list, such as the -1 of a failed load, gives 0.
int RenderFloor::TextureWidth(int id) const {
    return id >= 0 && id < TextureCount() ? state_->textures[static_cast<std::size_t>(id)].width
                                          : 0;
}

int RenderFloor::TextureHeight(int id) const {
    return id >= 0 && id < TextureCount() ? state_->textures[static_cast<std::size_t>(id)].height
                                          : 0;
}

int RenderFloor::TextureCount() const {
    return static_cast<int>(state_->textures.size());
}

void RenderFloor::ClearFrame() {
    state_->frame.clear();
    state_->quads = 0;
    state_->lines = 0;
}

void RenderFloor::AddClear(std::uint32_t argb) {
    Primitive clear;
    clear.kind = Primitive::Kind::Clear;
    clear.colors[0] = ToSdlColor(argb);
    state_->frame.push_back(clear);
}

// A quad with an unknown texture id is neither stored nor counted, so QuadCount matches what Draw
// will submit.
void RenderFloor::AddQuad(const hgeQuad& quad, int texture) {
    if (texture < 0 || texture >= TextureCount()) {
        return;
    }
    Primitive primitive;
    primitive.kind = Primitive::Kind::Quad;
    primitive.texture = state_->textures[static_cast<std::size_t>(texture)].texture.get();
    for (int i = 0; i < 4; ++i) {
        const hgeVertex& v = quad.v[i];
        primitive.xy[2 * i] = v.x;
        primitive.xy[2 * i + 1] = v.y;
        // SDL_RenderGeometryRaw refuses a call with texture coordinates outside 0 to 1, which
        // would lose the whole quad; 1.002 is stored as 1.0 and -0.01 as 0.0.
        primitive.uv[2 * i] = std::clamp(v.tx, 0.0f, 1.0f);
        primitive.uv[2 * i + 1] = std::clamp(v.ty, 0.0f, 1.0f);
        primitive.colors[i] = ToSdlColor(v.col);
    }
    state_->frame.push_back(primitive);
    ++state_->quads;
}

void RenderFloor::AddLine(float x1, float y1, float x2, float y2, std::uint32_t argb) {
    Primitive line;
    line.kind = Primitive::Kind::Line;
    line.xy[0] = x1;
    line.xy[1] = y1;
    line.xy[2] = x2;
    line.xy[3] = y2;
    line.colors[0] = ToSdlColor(argb);
    state_->frame.push_back(line);
    ++state_->lines;
}

int RenderFloor::QuadCount() const {
    return state_->quads;
}

int RenderFloor::LineCount() const {
    return state_->lines;
}

void RenderFloor::Draw() {
    SDL_Renderer* renderer = state_->renderer.get();
    if (renderer == nullptr) {
        return;
    }
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2, so the corners
    // must go round the quad in order.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    constexpr int kPointStride = static_cast<int>(2 * sizeof(float));
    for (const Primitive& p : state_->frame) {
        switch (p.kind) {
            case Primitive::Kind::Clear:
                SDL_SetRenderDrawColor(renderer, p.colors[0].r, p.colors[0].g, p.colors[0].b,
                                       p.colors[0].a);
                SDL_RenderClear(renderer);
                break;
            case Primitive::Kind::Quad:
                SDL_RenderGeometryRaw(renderer, p.texture, p.xy, kPointStride, p.colors,
                                      static_cast<int>(sizeof(SDL_Color)), p.uv, kPointStride, 4,
                                      kIndices, 6, static_cast<int>(sizeof(int)));
                break;
            case Primitive::Kind::Line:
                SDL_SetRenderDrawColor(renderer, p.colors[0].r, p.colors[0].g, p.colors[0].b,
                                       p.colors[0].a);
                SDL_RenderDrawLineF(renderer, p.xy[0], p.xy[1], p.xy[2], p.xy[3]);
                break;
        }
    }
    // SDL may queue drawing calls; without the flush, a timed Draw could end before the pixels are
    // painted.
    SDL_RenderFlush(renderer);
}

bool RenderFloor::ReadPixels(std::vector<std::uint32_t>& argb, int* width, int* height) const {
    const SDL_Surface* surface = state_->surface.get();
    if (surface == nullptr || !Ready()) {
        return false;
    }
    // SDL writes straight into this memory, so it must hold w * h values first. If the read then
    // fails, the caller's old pixels are gone but width and height are untouched.
    argb.assign(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), 0u);
    if (SDL_RenderReadPixels(state_->renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                             surface->w * 4) != 0) {
        return false;
    }
    if (width != nullptr) {
        *width = surface->w;
    }
    if (height != nullptr) {
        *height = surface->h;
    }
    return true;
}

/*
 * Draws stored clears, sprites and lines through SDL's plain copy and line calls, on a software
 * renderer that paints into a surface in memory. LoadTexture returns the ids that AddSprite takes,
 * so loading comes first. AddSprite does the geometry once, turning four corners into an upright
 * rectangle, an angle and mirror flags. Draw then replays the Steps in the order they were added
 * and keeps them, so further Add calls extend the same frame. Pixels reads the surface directly
 * and shows what Draw has painted.
 */
#include "bench/true_floor.h"

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <cmath>

namespace {

struct Texture {
    // Owned by the State that lists it and destroyed in TrueFloor's destructor; a Step only
    // borrows the pointer.
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

struct Step {
    enum class Kind { Clear, Sprite, Line };
    Kind kind = Kind::Clear;
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    // The sprite's place before turning; SDL applies angle about this rectangle's centre.
    SDL_FRect target{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color colour{};
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

SDL_Color Colour(std::uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

}  // namespace

struct TrueFloor::State {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<Texture> textures;
    std::vector<Step> steps;
};

TrueFloor::TrueFloor(int width, int height) : state_(std::make_unique<State>()) {
    state_->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (state_->surface != nullptr) {
        state_->renderer = SDL_CreateSoftwareRenderer(state_->surface);
    }
}

// Destroying a renderer also frees its textures, so they must go before it. The surface goes last
// because the renderer draws into it; SDL_FreeSurface accepts null.
TrueFloor::~TrueFloor() {
    for (Texture& t : state_->textures) {
        SDL_DestroyTexture(t.texture);
    }
    if (state_->renderer != nullptr) {
        SDL_DestroyRenderer(state_->renderer);
    }
    SDL_FreeSurface(state_->surface);
}

bool TrueFloor::Ready() const {
    return state_->renderer != nullptr;
}

int TrueFloor::LoadTexture(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the width * 4 row size
    // below relies on.
    unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (rgba == nullptr || state_->renderer == nullptr) {
        stbi_image_free(rgba);
        return -1;
    }
    // This surface uses the decoded bytes in place without copying them, so rgba may be freed only
    // after the surface is finished with.
    SDL_Surface* decoded = SDL_CreateRGBSurfaceWithFormatFrom(rgba, width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* native =
        decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_Texture* texture =
        native ? SDL_CreateTextureFromSurface(state_->renderer, native) : nullptr;
    // A failed step above leaves null in those after it, and SDL_FreeSurface ignores null, so
    // success and failure share this cleanup.
    SDL_FreeSurface(native);
    SDL_FreeSurface(decoded);
    stbi_image_free(rgba);
    if (texture == nullptr) {
        return -1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    state_->textures.push_back(Texture{texture, width, height});
    return static_cast<int>(state_->textures.size()) - 1;
}

int TrueFloor::TextureWidth(int id) const {
    return id >= 0 && id < TextureCount() ? state_->textures[static_cast<std::size_t>(id)].width
                                          : 0;
}

int TrueFloor::TextureHeight(int id) const {
    return id >= 0 && id < TextureCount() ? state_->textures[static_cast<std::size_t>(id)].height
                                          : 0;
}

int TrueFloor::TextureCount() const {
    return static_cast<int>(state_->textures.size());
}

void TrueFloor::AddClear(std::uint32_t argb) {
    Step step;
    step.kind = Step::Kind::Clear;
    step.colour = Colour(argb);
    state_->steps.push_back(step);
}

void TrueFloor::AddSprite(int texture, const float corners[8], const float texels[4],
                          std::uint32_t argb) {
    if (texture < 0 || texture >= TextureCount()) {
        return;
    }
    Step step;
    step.kind = Step::Kind::Sprite;
    step.texture = state_->textures[static_cast<std::size_t>(texture)].texture;
    // The picture's top edge gives its width and turn, its left edge its height.
    const float ex = corners[2] - corners[0];
    const float ey = corners[3] - corners[1];
    const float fx = corners[6] - corners[0];
    const float fy = corners[7] - corners[1];
    const float width = std::hypot(ex, ey);
    const float height = std::hypot(fx, fy);
    // Corners 0 and 2 are opposite, so their midpoint is the centre at any angle.
    const float centreX = (corners[0] + corners[4]) * 0.5f;
    const float centreY = (corners[1] + corners[5]) * 0.5f;
    // With corners (50,10), (50,30), (10,30), (10,10), the top edge gives width 20 and 90 degrees,
    // the left edge height 40, and the centre is (30,20). The target is x 20, y 0, 20 by 40, which
    // SDL turns clockwise onto the corners.
    step.target = SDL_FRect{centreX - width * 0.5f, centreY - height * 0.5f, width, height};
    step.angle = std::atan2(ey, ex) * 180.0 / M_PI;
    int flip = SDL_FLIP_NONE;
    float x = texels[0];
    float y = texels[1];
    float w = texels[2];
    float h = texels[3];
    // SDL takes a positive source size plus a flip flag. An x of 32 with width -32 becomes x 0,
    // width 32 and a horizontal flip.
    if (w < 0) {
        x += w;
        w = -w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (h < 0) {
        y += h;
        h = -h;
        flip |= SDL_FLIP_VERTICAL;
    }
    step.flip = static_cast<SDL_RendererFlip>(flip);
    step.source = SDL_Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                           static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    step.colour = Colour(argb);
    state_->steps.push_back(step);
}

void TrueFloor::AddLine(float x1, float y1, float x2, float y2, std::uint32_t argb) {
    Step step;
    step.kind = Step::Kind::Line;
    step.x1 = x1;
    step.y1 = y1;
    step.x2 = x2;
    step.y2 = y2;
    step.colour = Colour(argb);
    state_->steps.push_back(step);
}

std::vector<std::uint32_t> TrueFloor::Pixels() const {
    std::vector<std::uint32_t> argb;
    const SDL_Surface* surface = state_->surface;
    if (surface == nullptr) {
        return argb;
    }
    // Rows are found by pitch, since SDL may pad them; only the w pixels of each are copied,
    // leaving the result tightly packed.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(surface->pixels) +
            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        argb.insert(argb.end(), row, row + surface->w);
    }
    return argb;
}

void TrueFloor::Draw() {
    SDL_Renderer* renderer = state_->renderer;
    if (renderer == nullptr) {
        return;
    }
    for (const Step& step : state_->steps) {
        const SDL_Color& c = step.colour;
        switch (step.kind) {
            case Step::Kind::Clear:
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderClear(renderer);
                break;
            case Step::Kind::Sprite:
                // The tint is kept on the texture, which several sprites may share, so it is set
                // before each copy.
                SDL_SetTextureColorMod(step.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(step.texture, c.a);
                // Upright, unmirrored sprites take the plain copy. The exact comparison works
                // because a level top edge running rightwards has ey 0, and atan2 then gives
                // exactly 0.
                if (step.angle == 0.0 && step.flip == SDL_FLIP_NONE) {
                    SDL_RenderCopyF(renderer, step.texture, &step.source, &step.target);
                } else {
                    SDL_RenderCopyExF(renderer, step.texture, &step.source, &step.target,
                                      step.angle, nullptr, step.flip);
                }
                break;
            case Step::Kind::Line:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderDrawLineF(renderer, step.x1, step.y1, step.x2, step.y2);
                break;
        }
    }
    // Pixels reads the surface memory itself, so queued calls must be carried out before Draw
    // returns.
    SDL_RenderFlush(renderer);
}

/*
 * Turns a pixel rectangle of a texture into a four-corner quad and submits it to the engine.
 * Texture coordinates are worked out when the rectangle is set, while screen positions are
 * rewritten by each Render, so colours and mirroring carry over from one draw to the next. The
 * corners run top left, top right, bottom right, bottom left, an order that the coordinate,
 * position and mirroring code must share.
 */
#include "gfx/hge_sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

HGE* hgeSprite::hge_ = nullptr;

hgeSprite::hgeSprite(HTEXTURE texture, float x, float y, float w, float h)
    : textureX_(x), textureY_(y), width_(w), height_(h) {
    // Takes one engine reference per sprite, which the destructor gives back.
    hge_ = hgeCreate(HGE_VERSION);
    if (texture != 0 && hge_ != nullptr) {
        // A handle the engine does not know reports no size; keep 1 x 1 then rather than
        // dividing the texture coordinates by zero.
        const int textureWidth = hge_->Texture_GetWidth(texture, false);
        const int textureHeight = hge_->Texture_GetHeight(texture, false);
        if (textureWidth > 0 && textureHeight > 0) {
            textureWidth_ = static_cast<float>(textureWidth);
            textureHeight_ = static_cast<float>(textureHeight);
            clipToTexture_ = true;
        }
    }
    // Must come before the texture coordinates are worked out, because clipping changes the origin
    // and size they are derived from.
    ClipToTexture();
    quad_.tex = texture;
    quad_.blend = HGE_BLEND_DEFAULT;
    for (hgeVertex& v : quad_.v) {
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    ApplyTextureCoordinates();
}

hgeSprite::~hgeSprite() {
    if (hge_ != nullptr) {
        hge_->Release();
    }
}

void hgeSprite::ClipToTexture() {
    if (!clipToTexture_) {
        return;
    }
    // Both edges of each side are held to the texture, so a mirrored (negative) size stays
    // mirrored and a rectangle wholly outside shrinks to nothing.
    auto clip = [](float& start, float& size, float limit) {
        const float first = std::clamp(start, 0.0f, limit);
        // Needs the unclipped start, so start is overwritten only afterwards. With a limit of 64,
        // start 50 and size 30 become 50 and 14; start 20 and size -30 become 20 and -20.
        const float last = std::clamp(start + size, 0.0f, limit);
        start = first;
        size = last - first;
    };
    clip(textureX_, width_, textureWidth_);
    clip(textureY_, height_, textureHeight_);
}

void hgeSprite::ApplyTextureCoordinates() {
    const float tx1 = textureX_ / textureWidth_;
    const float ty1 = textureY_ / textureHeight_;
    const float tx2 = (textureX_ + width_) / textureWidth_;
    const float ty2 = (textureY_ + height_) / textureHeight_;
    quad_.v[0].tx = tx1;
    quad_.v[0].ty = ty1;
    quad_.v[1].tx = tx2;
    quad_.v[1].ty = ty1;
    quad_.v[2].tx = tx2;
    quad_.v[2].ty = ty2;
    quad_.v[3].tx = tx1;
    quad_.v[3].ty = ty2;
}

void hgeSprite::Render(float x, float y, float rot, float hscale, float vscale) {
    if (vscale == 0.0f) {
        vscale = hscale;
    }
    // Edges are offsets from the hot spot, so scaling and turning leave that point at (x, y). Hot
    // spot 8, width 32 and scale 2 give -16 and 48.
    const float left = -hotX_ * hscale;
    const float top = -hotY_ * vscale;
    const float right = (width_ - hotX_) * hscale;
    const float bottom = (height_ - hotY_) * vscale;

    // Gives what the rotation formulas yield for cosine 1 and sine 0, without the trigonometry.
    if (rot == 0.0f) {
        quad_.v[0].x = x + left;
        quad_.v[0].y = y + top;
        quad_.v[1].x = x + right;
        quad_.v[1].y = y + top;
        quad_.v[2].x = x + right;
        quad_.v[2].y = y + bottom;
        quad_.v[3].x = x + left;
        quad_.v[3].y = y + bottom;
    } else {
        // y grows downwards, so a positive angle turns the sprite clockwise on screen.
        const float c = std::cos(rot);
        const float s = std::sin(rot);
        quad_.v[0].x = x + left * c - top * s;
        quad_.v[0].y = y + left * s + top * c;
        quad_.v[1].x = x + right * c - top * s;
        quad_.v[1].y = y + right * s + top * c;
        quad_.v[2].x = x + right * c - bottom * s;
        quad_.v[2].y = y + right * s + bottom * c;
        quad_.v[3].x = x + left * c - bottom * s;
        quad_.v[3].y = y + left * s + bottom * c;
    }

    if (hge_ != nullptr) {
        hge_->Gfx_RenderQuad(&quad_);
    }
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h) {
    textureX_ = x;
    textureY_ = y;
    width_ = w;
    height_ = h;
    ClipToTexture();
    ApplyTextureCoordinates();

    // The fresh coordinates are unmirrored; mirror them again as the sprite was.
    const bool fx = flipX_;
    const bool fy = flipY_;
    // With the old flags still set, SetFlip would see no change and the mirroring would be lost.
    flipX_ = false;
    flipY_ = false;
    SetFlip(fx, fy);
}

// Takes the wanted state, not a toggle: corners are swapped only on an axis whose flag differs, so
// repeating a call does nothing. The hot spot is not mirrored.
void hgeSprite::SetFlip(bool x, bool y) {
    auto swapTexture = [this](int a, int b) {
        std::swap(quad_.v[a].tx, quad_.v[b].tx);
        std::swap(quad_.v[a].ty, quad_.v[b].ty);
    };
    if (x != flipX_) {
        swapTexture(0, 1);
        swapTexture(3, 2);
        flipX_ = !flipX_;
    }
    if (y != flipY_) {
        swapTexture(0, 3);
        swapTexture(1, 2);
        flipY_ = !flipY_;
    }
}

void hgeSprite::SetColor(std::uint32_t col, int i) {
    if (i == -1) {
        for (hgeVertex& v : quad_.v) {
            v.col = col;
        }
    } else if (i >= 0 && i < 4) {
        quad_.v[i].col = col;
    }
}

std::uint32_t hgeSprite::GetColor(int i) const {
    if (i < 0 || i >= 4) {
        return 0;
    }
    return quad_.v[i].col;
}

void hgeSprite::SetHotSpot(float x, float y) {
    hotX_ = x;
    hotY_ = y;
}

void hgeSprite::GetHotSpot(float* x, float* y) const {
    if (x != nullptr) {
        *x = hotX_;
    }
    if (y != nullptr) {
        *y = hotY_;
    }
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const {
    if (rect != nullptr) {
        // Hot spot (8, 8) and size 32 x 16 drawn at (100, 50) give 92, 42, 124, 58. A negative
        // width or height leaves the edges in reverse order.
        rect->Set(x - hotX_, y - hotY_, x - hotX_ + width_, y - hotY_ + height_);
    }
    return rect;
}

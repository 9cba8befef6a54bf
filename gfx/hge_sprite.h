// hgeSprite: a textured rectangle cut out of a texture, kept as a ready engine quad that is
// positioned, scaled and rotated in place each time it is drawn.
#pragma once

#include <cstdint>

#include "engine/hge.h"
#include "gfx/hge_rect.h"

class hgeSprite {
  public:
    // The sprite shows the rectangle (x, y, w, h) of the texture, in texture pixels, clipped to
    // the texture, so a damaged description cannot make a sprite larger than its picture. A
    // sprite without a texture (0) takes the texture as 1 x 1 pixel and is not clipped.
    hgeSprite(HTEXTURE texture, float x, float y, float w, float h);
    ~hgeSprite();

    hgeSprite(const hgeSprite&) = delete;
    hgeSprite& operator=(const hgeSprite&) = delete;

    // Draws with the hot spot at (x, y), turned clockwise by rot radians. A vertical scale of 0
    // means "the same as the horizontal one".
    void Render(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);

    // Cuts a new rectangle out of the same texture; the current mirroring is kept.
    void SetTextureRect(float x, float y, float w, float h);
    void SetFlip(bool x, bool y);

    // i = -1 colours all four corners, 0..3 one corner; any other index is ignored.
    void SetColor(std::uint32_t col, int i = -1);
    // Colour of corner i (0..3); 0 for any other index.
    std::uint32_t GetColor(int i = 0) const;
    void SetBlendMode(int blend) { quad_.blend = blend; }

    void SetHotSpot(float x, float y);
    void GetHotSpot(float* x, float* y) const;

    HTEXTURE GetTexture() const { return quad_.tex; }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }

    // The unscaled, unrotated screen rectangle of the sprite drawn at (x, y).
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;

    // The quad as it was last submitted (positions of the last Render).
    const hgeQuad& GetQuad() const { return quad_; }

  private:
    // Holds the rectangle inside a real texture.
    void ClipToTexture();
    void ApplyTextureCoordinates();

    // Every sprite holds one reference to the single engine object while it lives.
    static HGE* hge_;

    hgeQuad quad_;
    float textureX_;
    float textureY_;
    float width_;
    float height_;
    float textureWidth_ = 1.0f;
    float textureHeight_ = 1.0f;
    bool clipToTexture_ = false;
    float hotX_ = 0.0f;
    float hotY_ = 0.0f;
    bool flipX_ = false;
    bool flipY_ = false;
};

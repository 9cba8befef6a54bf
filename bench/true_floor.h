// TrueFloor: the pictures of a game frame drawn the plain way with SDL alone: its software
// renderer into an ARGB8888 picture, ARGB8888 textures decoded straight from the game's image
// files, each sprite one SDL_RenderCopyExF with colour and alpha modulation, each line one
// SDL_RenderDrawLineF. Nothing of the game's engine is used, so whatever cost the engine and
// the replay floor share shows here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TrueFloor {
  public:
    TrueFloor(int width, int height);
    ~TrueFloor();
    TrueFloor(const TrueFloor&) = delete;
    TrueFloor& operator=(const TrueFloor&) = delete;

    bool Ready() const;
    // Decodes an image file into a texture; its id (0, 1, ...) or -1.
    int LoadTexture(const std::string& path);
    int TextureWidth(int id) const;
    int TextureHeight(int id) const;
    int TextureCount() const;

    // A sprite: `corners` are its four corners on the frame (top-left, top-right,
    // bottom-right, bottom-left of the picture), `texels` the rectangle of the texture shown
    // (x, y, width, height; a negative size mirrors), `argb` its tint.
    void AddClear(std::uint32_t argb);
    void AddSprite(int texture, const float corners[8], const float texels[4], std::uint32_t argb);
    void AddLine(float x1, float y1, float x2, float y2, std::uint32_t argb);

    // Draws everything added and waits until every pixel is down.
    void Draw();
    // The picture as ARGB pixels, top row first.
    std::vector<std::uint32_t> Pixels() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// RenderFloor: the least work that puts a frame of textured quads and lines on the screen: bare
// SDL calls into the same offscreen software-rendered picture the headless engine draws into,
// with no game and no engine code around them. The benchmarks hold the game's frames against it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/hge.h"

class RenderFloor {
  public:
    // An offscreen picture of the given size with SDL's software renderer; linear filtering
    // as the game asks for.
    RenderFloor(int width, int height, bool linearFilter);
    ~RenderFloor();

    RenderFloor(const RenderFloor&) = delete;
    RenderFloor& operator=(const RenderFloor&) = delete;

    // False when the picture or the renderer could not be made.
    bool Ready() const;

    // Decodes a picture file and uploads it; its id (0, 1, ...) or -1 when it cannot be read.
    int LoadTexture(const std::string& path);
    int TextureWidth(int id) const;
    int TextureHeight(int id) const;
    int TextureCount() const;

    // The frame is prepared once and drawn many times: every conversion happens here, so
    // drawing is nothing but the SDL calls themselves.
    void ClearFrame();
    void AddClear(std::uint32_t argb);
    // The quad's corners, colours and texture coordinates, drawn with texture `texture` (an
    // id from LoadTexture) alpha-blended.
    void AddQuad(const hgeQuad& quad, int texture);
    void AddLine(float x1, float y1, float x2, float y2, std::uint32_t argb);
    int QuadCount() const;
    int LineCount() const;

    // Draws the prepared frame and waits until the renderer has put every pixel down.
    void Draw();
    // The picture as ARGB pixels, top row first; false when there is none.
    bool ReadPixels(std::vector<std::uint32_t>& argb, int* width, int* height) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

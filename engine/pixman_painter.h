// PixmanPainter: draws the engine's frame on the processor with pixman: quads are composited
// into an a8r8g8b8 frame with their tint, scale, turn and flip, nearest texel, clipped to the
// frame first. What pixman cannot take in one piece (corners of different colours, shapes
// that are no parallelogram, slanted lines) goes to SDL's software renderer drawing into the
// same pixels, so the result never depends on which way a primitive went. Upright quads
// blended over the frame go to QuadBlit, which gives pixman's very pixels at a fraction of the
// cost for the thousands of small sprites and glyphs of a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/painter.h"
#include "engine/pixman_image_ptr.h"
#include "engine/quad_mapping.h"
#include "engine/quad_memo.h"
#include "engine/sdl_deleter.h"
#include "engine/sdl_painter.h"
#include "engine/texture_table.h"

class PixmanPainter : public Painter {
  public:
    PixmanPainter(int width, int height, const TextureTable& textures);
    ~PixmanPainter() override;
    PixmanPainter(const PixmanPainter&) = delete;
    PixmanPainter& operator=(const PixmanPainter&) = delete;

    // False when the frame could not be made.
    bool Ready() const { return frame_ != nullptr; }

    void SetFilter(bool linear) override;
    void Clear(std::uint32_t argb) override;
    std::uint32_t ClearColour() const override { return clearColour_; }
    void Quad(const hgeQuad& quad) override;
    void Line(float x1, float y1, float x2, float y2, std::uint32_t argb) override;
    bool ReadPixels(RgbaImage& out) override;
    void Prepare(std::uint32_t handle) override;
    void Forget(std::uint32_t handle) override;
    bool KeepsPicture() const override { return true; }

    // The finished frame (a8r8g8b8, premultiplied), for the window to show.
    pixman_image_t* Frame();
    // Draws from now on into outside pixels of the frame's size, `stride` pixels from one row
    // to the next (a window's own picture), with the picture so far copied there. They must
    // stay valid until DrawIntoOwnPixels. False, drawing on where it did, when pixman cannot
    // take them.
    bool DrawInto(std::uint32_t* pixels, int stride);
    // Draws into the painter's own pixels again, with the picture so far copied back.
    void DrawIntoOwnPixels();
    bool DrawsIntoOwnPixels() const { return bits_ == pixels_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    // Texel rectangle and tint colour (alpha aside).
    using TintKey = std::tuple<int, int, int, int, std::uint32_t>;
    struct Tinted {
        std::vector<std::uint32_t> bits;
        PixmanImagePtr image;
    };
    // Quads of a frame whose mapping is kept: the field's bugs and a full list of texts.
    static constexpr std::size_t kMemoPlaces = 8192;
    // Tinted texels kept at most, over all textures: 64 MiB.
    static constexpr std::size_t kTintedTexelBudget = 16u << 20;

    // A texture premultiplied into pixman's a8r8g8b8, with the sub-images of the texel
    // rectangles drawn from it so far (frames of a strip, glyphs), made once each.
    struct Texture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> bits;
        std::map<std::tuple<int, int, int, int>, PixmanImagePtr> views;
        std::map<TintKey, Tinted> tinted;
    };

    Texture* TextureFor(std::uint32_t handle);
    pixman_image_t* View(Texture& texture, int x, int y, int width, int height);
    // Whether QuadBlit puts the quad down (tinted as it goes, from the view), not pixman.
    static bool BlendsHere(const hgeQuad& quad, const QuadMapping& map);
    // The texels a quad of this colour draws from: the view, or its tinted copy.
    pixman_image_t* Source(Texture& texture, const QuadMapping& map, std::uint32_t colour);
    void FillRect(int left, int top, int right, int bottom, std::uint32_t argb, int blend);
    // Sets a one-pixel mask to the colour, premultiplied.
    void SetMaskColour(pixman_image_t* mask, std::uint32_t argb);
    // SDL's software renderer on the frame's own pixels, made when first needed.
    SdlPainter* Fallback();
    // Puts down what the fallback has queued, before pixman touches the pixels.
    void Settle();
    // Moves drawing to `bits` (stride in pixels) with the picture copied over; false if
    // pixman cannot take them.
    bool Retarget(std::uint32_t* bits, int stride);

    int width_ = 0;
    int height_ = 0;
    const TextureTable& textures_;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t* bits_ = nullptr;  // where the frame is drawn: pixels_, or a window's picture
    int stride_ = 0;                 // pixels from one row of bits_ to the next
    PixmanImagePtr frame_;
    PixmanImagePtr tintMask_;   // 1x1, component alpha: the tint, premultiplied
    PixmanImagePtr alphaMask_;  // 1x1: the tint's alpha only
    PixmanImagePtr solid_;      // 1x1: the colour of an untextured rectangle
    std::size_t tintedTexels_ = 0;
    std::uint32_t tintPixel_ = 0;
    std::uint32_t alphaPixel_ = 0;
    std::uint32_t solidPixel_ = 0;
    std::map<std::uint32_t, std::unique_ptr<Texture>> converted_;
    bool linear_ = true;
    SdlSurfacePtr fallbackSurface_;
    SdlRendererPtr fallbackRenderer_;
    std::unique_ptr<SdlPainter> fallback_;
    bool fallbackPending_ = false;
    std::uint32_t clearColour_ = 0xFF000000;
    // Quads drawn before, with their mapping and texels; emptied whenever texels are let go.
    QuadMemo memo_{kMemoPlaces};
};

// RepeatGate: holds a frame's drawing calls back for as long as they repeat, call for call,
// those of the last frame drawn, so a frame that shows nothing new is never drawn again. The
// first call that differs draws the held calls and everything after it goes straight to the
// painter. Only frames that begin with a clear are held back: their picture depends on their
// own calls alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/hge.h"
#include "engine/painter.h"

class RepeatGate {
  public:
    // The calls of one frame remembered at most; a busier frame is always drawn.
    static constexpr std::size_t kMaxCalls = std::size_t{1} << 18;

    explicit RepeatGate(std::size_t maxCalls = kMaxCalls) : maxCalls_(maxCalls) {}

    // A frame begins; its calls go to `painter` (which must outlive the frame).
    void BeginFrame(Painter& painter);
    void Clear(Painter& painter, std::uint32_t argb);
    void Quad(Painter& painter, const hgeQuad& quad);
    void Line(Painter& painter, float x1, float y1, float x2, float y2, std::uint32_t argb);
    // Draws what is held back, so the painter's picture holds every call of the frame so far.
    void Flush(Painter& painter);
    // The frame ends: true when it was drawn, false when it repeated the last drawn frame
    // exactly and the painter still holds that picture, untouched.
    bool EndFrame(Painter& painter);
    // The same calls would no longer give the same picture (a texture is about to come or go,
    // the filter to change): what is held back is drawn now, and the next frame is drawn
    // whatever it holds.
    void Forget(Painter& painter);
    // Frames ended without drawing, since the gate was made.
    long long Repeats() const { return repeats_; }

  private:
    enum class Kind : std::uint32_t { Clear, Quad, Line };
    struct Call {
        Kind kind = Kind::Clear;
        hgeQuad quad;  // a line keeps its ends in the first two corners, its colour in the first
    };
    static_assert(sizeof(hgeQuad) == 4 * 6 * 4 + 2 * 4, "hgeQuad has no padding");
    static_assert(sizeof(Call) == 4 + sizeof(hgeQuad), "a call has no padding");

    void Take(Painter& painter, const Call& call);
    static void Draw(Painter& painter, const Call& call);

    std::size_t maxCalls_;
    std::vector<Call> last_;     // the last drawn frame's calls, then this frame's so far
    std::size_t lastCount_ = 0;  // calls of the last drawn frame
    bool lastComplete_ = false;  // last_ holds a whole frame that began with a clear
    std::size_t count_ = 0;      // calls of this frame so far
    bool inFrame_ = false;
    bool holding_ = false;    // this frame's calls so far equal the last frame's, none drawn
    bool recording_ = false;  // this frame's calls so far are all in last_
    long long repeats_ = 0;
};

// The gate that leaves a repeated frame undrawn: a recording painter shows which calls reach
// it, so each case checks both that a repeat draws nothing and that any difference, wherever
// it falls, draws the whole frame in its own order.
#include "engine/repeat_gate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes each call it receives as a line of text, in order.
class RecordingPainter : public Painter {
  public:
    void SetFilter(bool) override {}
    void Clear(std::uint32_t argb) override { calls.push_back("clear " + std::to_string(argb)); }
    std::uint32_t ClearColour() const override { return 0; }
    void Quad(const hgeQuad& quad) override {
        calls.push_back("quad " + std::to_string(quad.v[0].x) + " " + std::to_string(quad.tex) +
                        " " + std::to_string(quad.v[2].col));
    }
    void Line(float x1, float y1, float x2, float y2, std::uint32_t argb) override {
        calls.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                        std::to_string(x2) + " " + std::to_string(y2) + " " + std::to_string(argb));
    }
    bool ReadPixels(RgbaImage&) override { return false; }
    void Prepare(std::uint32_t) override {}
    void Forget(std::uint32_t) override {}
    bool KeepsPicture() const override { return true; }

    std::vector<std::string> calls;
};

hgeQuad QuadAt(float x, HTEXTURE tex = 1) {
    hgeQuad quad;
    for (hgeVertex& v : quad.v) {
        v.x = x;
    }
    quad.tex = tex;
    return quad;
}

// One frame as the game draws it: a clear, a line and three quads; `change` may alter it.
struct Frame {
    std::uint32_t clear = 0xFF102030;
    float lineY = 100.0f;
    std::vector<hgeQuad> quads = {QuadAt(1), QuadAt(2), QuadAt(3)};
};

class RepeatGateTest : public ::testing::Test {
  protected:
    // Runs one frame through the gate; true when it was drawn.
    bool Run(const Frame& frame) {
        painter_.calls.clear();
        gate_.BeginFrame(painter_);
        gate_.Clear(painter_, frame.clear);
        gate_.Line(painter_, 0.0f, frame.lineY, 960.0f, frame.lineY, 0xFFFFFFFF);
        for (const hgeQuad& quad : frame.quads) {
            gate_.Quad(painter_, quad);
        }
        return gate_.EndFrame(painter_);
    }
    // What the painter receives for the frame drawn in full.
    std::vector<std::string> Direct(const Frame& frame) {
        RecordingPainter direct;
        direct.Clear(frame.clear);
        direct.Line(0.0f, frame.lineY, 960.0f, frame.lineY, 0xFFFFFFFF);
        for (const hgeQuad& quad : frame.quads) {
            direct.Quad(quad);
        }
        return direct.calls;
    }

    RecordingPainter painter_;
    RepeatGate gate_;
};

TEST_F(RepeatGateTest, ARepeatedFrameIsNotDrawnAndTheFirstFrameIs) {
    const Frame frame;
    EXPECT_TRUE(Run(frame));
    EXPECT_EQ(painter_.calls, Direct(frame));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Run(frame));
        EXPECT_TRUE(painter_.calls.empty());
    }
    EXPECT_EQ(gate_.Repeats(), 3);
}

// Any one difference, first, in the middle, last, or in the number of calls, draws the whole
// frame, in order, exactly as a painter without the gate receives it; the frame after it is
// compared with the changed frame.
TEST_F(RepeatGateTest, AnyDifferenceDrawsTheWholeFrame) {
    const std::vector<std::pair<std::string, std::function<void(Frame&)>>> changes = {
        {"clear colour", [](Frame& f) { f.clear = 0xFF102031; }},
        {"line moved", [](Frame& f) { f.lineY = 101.0f; }},
        {"first quad moved", [](Frame& f) { f.quads[0].v[0].x = 1.5f; }},
        {"last quad's corner colour", [](Frame& f) { f.quads[2].v[2].col = 0xFFFFFFFE; }},
        {"texture", [](Frame& f) { f.quads[1].tex = 2; }},
        {"blend", [](Frame& f) { f.quads[1].blend = 0; }},
        {"texture coordinate", [](Frame& f) { f.quads[1].v[3].ty = 0.25f; }},
        {"depth", [](Frame& f) { f.quads[0].v[1].z = 0.25f; }},
        {"zero's sign", [](Frame& f) { f.quads[2].v[0].y = -0.0f; }},
        {"one more quad", [](Frame& f) { f.quads.push_back(QuadAt(4)); }},
        {"one quad fewer", [](Frame& f) { f.quads.pop_back(); }},
        {"only the clear and the line", [](Frame& f) { f.quads.clear(); }},
        {"two quads swapped", [](Frame& f) { std::swap(f.quads[0], f.quads[1]); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        RepeatGate fresh;
        gate_ = fresh;
        Frame frame;
        ASSERT_TRUE(Run(frame));
        ASSERT_FALSE(Run(frame));
        change(frame);
        EXPECT_TRUE(Run(frame));
        EXPECT_EQ(painter_.calls, Direct(frame));
        EXPECT_FALSE(Run(frame));
        EXPECT_TRUE(Run(Frame{}));
        EXPECT_EQ(painter_.calls, Direct(Frame{}));
    }
}

// A frame that does not begin with a clear builds on the picture before it, so the same calls
// give another picture: it is drawn every time.
TEST_F(RepeatGateTest, AFrameWithoutAClearFirstIsAlwaysDrawn) {
    for (int i = 0; i < 3; ++i) {
        gate_.BeginFrame(painter_);
        gate_.Quad(painter_, QuadAt(5));
        gate_.Clear(painter_, 0xFF000000);
        EXPECT_TRUE(gate_.EndFrame(painter_));
    }
    gate_.BeginFrame(painter_);
    EXPECT_TRUE(gate_.EndFrame(painter_)) << "an empty frame";
    EXPECT_EQ(gate_.Repeats(), 0);
}

// Drawing between frames, or a texture or the filter changing (Forget), means the same calls
// no longer give the same picture.
TEST_F(RepeatGateTest, DrawingOutsideAFrameOrForgettingDrawsTheNextFrame) {
    const Frame frame;
    Run(frame);
    gate_.Quad(painter_, QuadAt(9));
    EXPECT_EQ(painter_.calls.back(), Direct(Frame{{}, {}, {QuadAt(9)}}).back());
    EXPECT_TRUE(Run(frame));
    EXPECT_FALSE(Run(frame));

    // Forgotten in the middle of a held frame: what was held is drawn at once, then the rest.
    painter_.calls.clear();
    gate_.BeginFrame(painter_);
    gate_.Clear(painter_, frame.clear);
    gate_.Line(painter_, 0.0f, frame.lineY, 960.0f, frame.lineY, 0xFFFFFFFF);
    EXPECT_TRUE(painter_.calls.empty());
    gate_.Forget(painter_);
    EXPECT_EQ(painter_.calls.size(), 2u);
    for (const hgeQuad& quad : frame.quads) {
        gate_.Quad(painter_, quad);
    }
    EXPECT_TRUE(gate_.EndFrame(painter_));
    EXPECT_EQ(painter_.calls, Direct(frame));
    EXPECT_TRUE(Run(frame)) << "the frame after a Forget is drawn";
    EXPECT_FALSE(Run(frame));
}

// Reading the picture in the middle of a held frame needs what was held on it.
TEST_F(RepeatGateTest, FlushDrawsWhatIsHeldAndTheFrameGoesOnDrawing) {
    const Frame frame;
    Run(frame);
    painter_.calls.clear();
    gate_.BeginFrame(painter_);
    gate_.Clear(painter_, frame.clear);
    gate_.Flush(painter_);
    EXPECT_EQ(painter_.calls, std::vector<std::string>{Direct(frame).front()});
    gate_.Line(painter_, 0.0f, frame.lineY, 960.0f, frame.lineY, 0xFFFFFFFF);
    for (const hgeQuad& quad : frame.quads) {
        gate_.Quad(painter_, quad);
    }
    EXPECT_TRUE(gate_.EndFrame(painter_));
    EXPECT_EQ(painter_.calls, Direct(frame));
    EXPECT_FALSE(Run(frame)) << "a flushed frame is remembered like any drawn one";
}

// A frame busier than the gate remembers is drawn every time, and whole.
TEST_F(RepeatGateTest, AFrameOverTheLimitIsAlwaysDrawn) {
    RepeatGate small(4);
    gate_ = small;
    Frame frame;  // five calls
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Run(frame));
        EXPECT_EQ(painter_.calls, Direct(frame));
    }
    frame.quads.pop_back();  // four calls: remembered
    EXPECT_TRUE(Run(frame));
    EXPECT_FALSE(Run(frame));
}

}  // namespace

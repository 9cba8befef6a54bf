// Drawing a scene: order, frames, tints and the shared sprite, as the engine receives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"

namespace {

// Records what a frame sends to the engine, so that tests can compare quads instead of pixels.
class SceneDraw : public SceneWithGraphics {
  protected:
    // Draws the scene in one frame and returns the quads the engine was given.
    std::vector<hgeQuad> DrawFrame() {
        std::vector<hgeDrawCall> calls;
        engine->Gfx_SetRecorder(&calls);
        engine->Gfx_BeginScene();
        scene.Draw();
        engine->Gfx_EndScene();
        // The recorder points at the local vector calls, so it is detached before that vector goes
        // out of scope; a later frame must not write into it.
        engine->Gfx_SetRecorder(nullptr);
        std::vector<hgeQuad> quads;
        for (const hgeDrawCall& call : calls) {
            if (call.kind == hgeDrawCall::Kind::Quad) {
                quads.push_back(call.quad);
            }
        }
        return quads;
    }
};

}  // namespace

// The four bugs left all have depth 0, so the text of their numbers decides the order: 10, 12, 4,
// 6. Each tint carries the number in its low bits, which lets a quad be traced back to its bug:
// 0x0A is number 10.
TEST_F(SceneDraw, BackToFrontWithEachObjectsTint) {
    std::vector<DROM_OBJECT*> made;
    for (int i = 1; i <= 12; ++i) {
        made.push_back(scene.CreateObject("zbugbug", bug, 10.0f * static_cast<float>(i), 500.0f));
    }
    for (DROM_OBJECT* object : made) {
        const int n = object->number;
        if (n == 4 || n == 6 || n == 10 || n == 12) {
            scene.SetDepth(object, 0.0f);
            object->tinted = true;
            object->tint = 0xFF000000u | static_cast<std::uint32_t>(n);
        } else {
            scene.RemoveObject(object);
        }
    }
    const std::vector<hgeQuad> quads = DrawFrame();
    ASSERT_EQ(quads.size(), 4u);
    const std::uint32_t expected[] = {0xFF00000Au, 0xFF00000Cu, 0xFF000004u, 0xFF000006u};
    for (std::size_t i = 0; i < 4; ++i) {
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(quads[i].v[corner].col, expected[i]) << "quad " << i << " corner " << corner;
        }
    }
    // Bug 4 is drawn after bug 12, so it covers it: its hot spot is at x = 40.
    EXPECT_EQ(quads[2].v[0].x, 40.0f - 23.0f);
}

// The bug's hot spot lies at (23, 16) in its 46 x 46 frame. At scale 0.5 the left edge is 100 -
// 11.5 = 88.5 and the top is 100 - 8 = 92; the quad is then 23 wide and high, which puts the far
// corner at (111.5, 115).
TEST_F(SceneDraw, ScaleShrinksTheQuadAboutTheHotSpot) {
    DROM_OBJECT* body = scene.CreateObject("zbugbug", bug, 100.0f, 100.0f);
    body->scale = 0.5f;
    const std::vector<hgeQuad> quads = DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].x, 88.5f);
    EXPECT_EQ(quads[0].v[0].y, 92.0f);
    EXPECT_EQ(quads[0].v[2].x, 111.5f);
    EXPECT_EQ(quads[0].v[2].y, 115.0f);
}

// A frame's left edge is its index times the frame width, so bug frame 3 spans 3 * 46 = 138 to
// 184. A row that the strip does not have becomes 0, and the object's own row changes with it,
// which rowAfter checks.
TEST_F(SceneDraw, FramesAreCutFromTheStrip) {
    // Two rows of 10 x 10 frames, four columns.
    DROM_GRAPHICS* sheet = AddShape(scene, {"sheet", 10, 10, 40, 20, 0, 0});
    struct Case {
        const char* what;
        int row;
        int frame;
        int rowAfter;
        float left;
        float top;
        float right;
        float bottom;
    };
    const Case cases[] = {
        {"bug frame 0", 0, 0, 0, 0, 0, 46, 46},
        {"bug frame 3", 0, 3, 0, 138, 0, 184, 46},
        {"bug frame 7", 0, 7, 0, 322, 0, 368, 46},
        {"row 1 of a one-row strip falls back to row 0", 1, 2, 0, 92, 0, 138, 46},
        {"a negative row falls back to row 0", -1, 1, 0, 46, 0, 92, 46},
    };
    for (const Case& c : cases) {
        DROM_OBJECT* object = scene.CreateObject("zbugbug", bug, 0, 0);
        object->SetFrame(c.row, c.frame);
        const std::vector<hgeQuad> quads = DrawFrame();
        ASSERT_EQ(quads.size(), 1u) << c.what;
        // Without a texture, texture coordinates are pixels of the strip.
        EXPECT_EQ(quads[0].v[0].tx, c.left) << c.what;
        EXPECT_EQ(quads[0].v[0].ty, c.top) << c.what;
        EXPECT_EQ(quads[0].v[2].tx, c.right) << c.what;
        EXPECT_EQ(quads[0].v[2].ty, c.bottom) << c.what;
        EXPECT_EQ(object->row, c.rowAfter) << c.what;
        // Without this the next case would draw two quads and fail its size check.
        scene.RemoveObject(object);
    }

    DROM_OBJECT* second = scene.CreateObject("thing", sheet, 0, 0);
    second->SetFrame(1, 3);
    const std::vector<hgeQuad> quads = DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(second->row, 1) << "a two-row strip keeps row 1";
    EXPECT_EQ(quads[0].v[0].tx, 30.0f);
    EXPECT_EQ(quads[0].v[0].ty, 10.0f);
}

// A frame height of 0 leaves no way to tell rows apart, so row 5 ends up as 0. The frame index
// still counts: frame 1 starts at 1 * 10 = 10.
TEST_F(SceneDraw, AGraphicWithoutFrameHeightShowsRowZero) {
    DROM_GRAPHICS* flat = scene.AddGraphic("flat", 0, 10, 0, 40, 0);
    DROM_OBJECT* object = scene.CreateObject("flat", flat, 0, 0);
    object->SetFrame(5, 1);
    DrawFrame();
    EXPECT_EQ(object->row, 0);
    EXPECT_EQ(flat->sprite->GetQuad().v[0].tx, 10.0f);
}

// Depth follows y at creation, so the hidden bug at 200 comes after the shown one at 100. Drawing
// still moves the sprite to its frame 6 and turns its row 5 into 0, but sends no quad for it. The
// object without a graphic sends none either.
TEST_F(SceneDraw, HiddenObjectsAreNotDrawnButTheirFrameIsSelected) {
    DROM_OBJECT* shown = scene.CreateObject("zbugbug", bug, 100.0f, 100.0f);
    DROM_OBJECT* hidden = scene.CreateObject("zbugbug", bug, 200.0f, 200.0f);
    scene.CreateObject("bare", nullptr, 150.0f, 150.0f);
    shown->SetFrame(0, 1);
    hidden->SetFrame(5, 6);
    hidden->visible = false;
    const std::vector<hgeQuad> quads = DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].x, 100.0f - 23.0f);
    // The hidden body is drawn last in depth order: the shared sprite is left on its frame.
    EXPECT_EQ(bug->sprite->GetQuad().v[0].tx, 6.0f * 46.0f);
    EXPECT_EQ(hidden->row, 0);
}

// Objects with the same graphic share one sprite, whose colour stays as it was last set. The y
// values 10, 15 and 20 fix the order, so the untinted bug comes right after the hidden one and
// must not pick up its yellow.
TEST_F(SceneDraw, UntintedObjectsShowTheSpritesLastColour) {
    DROM_OBJECT* tinted = scene.CreateObject("zbugbug", bug, 0.0f, 10.0f);
    tinted->tinted = true;
    tinted->tint = 0xFF102030u;
    // A hidden object between them leaves the sprite's colour alone.
    DROM_OBJECT* hidden = scene.CreateObject("zbugbug", bug, 0.0f, 15.0f);
    hidden->tinted = true;
    hidden->tint = 0xFFFFFF00u;
    hidden->visible = false;
    scene.CreateObject("zbugbug", bug, 0.0f, 20.0f);
    std::vector<hgeQuad> quads = DrawFrame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].v[0].col, 0xFF102030u);
    EXPECT_EQ(quads[1].v[3].col, 0xFF102030u) << "the untinted body takes the last drawn tint";

    // The logo fades by its sprite colour alone: alpha 0 makes it invisible though visible.
    DROM_GRAPHICS* logo = scene.AddGraphic("kelvarn.example", 0, 377, 166, 0, 0);
    DROM_OBJECT* logoObject = scene.CreateObject("kelvarn.example", logo, 480.0f, 380.0f);
    logo->sprite->SetColor(0x00FFFFFFu);
    quads = DrawFrame();
    // A quad is sent even at alpha 0. The logo's depth of 380 places it after both bugs, at index
    // 2.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_TRUE(logoObject->visible);
    EXPECT_EQ(quads[2].v[0].col, 0x00FFFFFFu);
}

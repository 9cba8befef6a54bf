// The graphics registry of a scene.
#include "scene/drom_graphics.h"

#include <gtest/gtest.h>

#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"

// A repeated name is accepted and gets its own entry, so the count is 3 and index 2 holds the
// second cursor, but a search by name still finds the first. Case, a missing part or a trailing
// space each make a name differ.
TEST(SceneGraphics, FindGraphicMatchesWholeNamesWithTheirCaseAndKeepsTheFirst) {
    // Declared before the scene, so the engine is destroyed after it.
    HeadlessEngine engine;
    DROM scene;
    DROM_GRAPHICS* probe = scene.AddGraphic("mouse cursor", 0, 4, 4, 0, 0);
    DROM_GRAPHICS* body = scene.AddGraphic("zbugbug", 0, 46, 46, 368, 46);
    DROM_GRAPHICS* second = scene.AddGraphic("mouse cursor", 0, 8, 8, 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, probe);

    struct Case {
        const char* name;
        DROM_GRAPHICS* expected;
    };
    const Case cases[] = {
        {"mouse cursor", probe},    {"Mouse cursor", nullptr}, {"mouse", nullptr},
        {"mouse cursor ", nullptr}, {"zbugbug", body},         {"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.FindGraphic(c.name), c.expected) << "'" << c.name << "'";
    }
    EXPECT_EQ(scene.GraphicCount(), 3);
    EXPECT_EQ(scene.GraphicAt(2), second);
    EXPECT_EQ(scene.GraphicAt(3), nullptr);
}

// Width and height are raised separately: a 100 x 500 strip with 377 x 166 frames becomes 377 x
// 500, keeping the height that was already large enough.
TEST(SceneGraphics, AStripIsNeverSmallerThanOneFrame) {
    HeadlessEngine engine;
    DROM scene;
    struct Case {
        float frameWidth;
        float frameHeight;
        float stripWidth;
        float stripHeight;
        float expectedWidth;
        float expectedHeight;
    };
    const Case cases[] = {
        {377, 166, 0, 0, 377, 166},           // the logo: given 0 x 0
        {46, 46, 368, 46, 368, 46},           // eight frames in a row
        {377, 166, 100, 500, 377, 500},       // too narrow, tall enough
        {377, 166, -5, 166.5f, 377, 166.5f},  // nonsense sizes are raised as well
    };
    for (const Case& c : cases) {
        // The returned pointer is used because the name repeats: FindGraphic would give the first
        // strip for every case.
        DROM_GRAPHICS* graphic =
            scene.AddGraphic("strip", 0, c.frameWidth, c.frameHeight, c.stripWidth, c.stripHeight);
        EXPECT_EQ(graphic->stripWidth, c.expectedWidth) << c.stripWidth;
        EXPECT_EQ(graphic->stripHeight, c.expectedHeight) << c.stripHeight;
    }
}

// The strip holds eight frames (192 / 24), yet the sprite covers only the first, so the corner
// opposite v[0] has texture coordinates (24, 24) and not (192, 24).
TEST(SceneGraphics, TheSpriteShowsTheFirstFrameInOpaqueWhite) {
    HeadlessEngine engine;
    DROM scene;
    DROM_GRAPHICS* graphic = scene.AddGraphic("zbugstone", 0, 24, 24, 192, 24);
    ASSERT_NE(graphic->sprite, nullptr);
    EXPECT_EQ(graphic->name, "zbugstone");
    EXPECT_EQ(graphic->sprite->GetWidth(), 24.0f);
    EXPECT_EQ(graphic->sprite->GetHeight(), 24.0f);
    EXPECT_TRUE(graphic->circles.Empty());
    const hgeQuad& quad = graphic->sprite->GetQuad();
    EXPECT_EQ(quad.blend, HGE_BLEND_DEFAULT);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.v[i].col, 0xFFFFFFFFu) << i;
    }
    // Without a texture the texture is 1 x 1, so the coordinates are the frame's pixels.
    EXPECT_EQ(quad.v[2].tx, 24.0f);
    EXPECT_EQ(quad.v[2].ty, 24.0f);
}

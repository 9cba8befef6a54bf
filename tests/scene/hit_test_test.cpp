// Collision circles carried into the screen, bounding boxes and the scene's hit test.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "gfx/hge_rect.h"
#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"

namespace {

using HitTest = SceneWithGraphics;

// A 10 x 10 square with its hot spot at the top-left corner and no circles.
const GraphicShape kBoxShape{"box", 10, 10, 0, 0, 0, 0};

}  // namespace

// Each expected centre is the object's position (100, 200) plus the circle's offset from the hot
// spot, scaled and then turned. The stone's offset is (0, 2): scale 2 makes it (0, 4), giving y
// 204 and radius 16, while a turn by pi/2 makes it (-2, 0), giving x 98. Since y grows downwards,
// a positive angle swings a point below the hot spot to the left.
TEST_F(HitTest, WorldCirclesTurnAndStretchAboutTheHotSpot) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* what;
        DROM_GRAPHICS* graphic;
        float angle;
        float scale;
        float x;
        float y;
        float radius;
    };
    const Case cases[] = {
        {"bug circle sits on the hot spot", bug, 0.0f, 1.0f, 100.0f, 200.0f, 15.0f},
        {"bug at scale 0.5", bug, 0.0f, 0.5f, 100.0f, 200.0f, 7.5f},
        {"bug turned stays put", bug, 1.0f, 1.0f, 100.0f, 200.0f, 15.0f},
        {"stone circle 2 below", stone, 0.0f, 1.0f, 100.0f, 202.0f, 8.0f},
        {"stone turned by pi/2: 2 left", stone, static_cast<float>(pi / 2), 1.0f, 98.0f, 200.0f,
         8.0f},
        {"stone turned by pi: 2 above", stone, static_cast<float>(pi), 1.0f, 100.0f, 198.0f, 8.0f},
        {"stone at scale 2", stone, 0.0f, 2.0f, 100.0f, 204.0f, 16.0f},
        {"cursor", cursor, 0.0f, 1.0f, 100.0f, 200.0f, 2.0f},
    };
    for (const Case& c : cases) {
        DROM_OBJECT* object = scene.CreateObject("thing", c.graphic, 100.0f, 200.0f);
        object->angle = c.angle;
        object->scale = c.scale;
        const auto circles = DROM::WorldCircles(object);
        // These two must stop the test on failure, because the lines after them dereference the
        // result and read its first circle.
        ASSERT_NE(circles, nullptr) << c.what;
        ASSERT_EQ(circles->Count(), 1) << c.what;
        // The centre passes through sine and cosine of a float angle, so it gets a tolerance. The
        // radius depends on the scale alone and is compared more tightly.
        EXPECT_NEAR(circles->At(0).x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(circles->At(0).y, c.y, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(circles->At(0).radius, c.radius) << c.what;
        scene.RemoveObject(object);
    }
}

// No object, no graphic and a graphic without circles all give a null set of circles, so callers
// have one case to check.
TEST_F(HitTest, WorldCirclesAndBoxesOfObjectsWithoutOutline) {
    DROM_GRAPHICS* box = AddShape(scene, kBoxShape);
    DROM_OBJECT* boxed = scene.CreateObject("box", box, 5.0f, 6.0f);
    DROM_OBJECT* bare = scene.CreateObject("bare", nullptr, 5.0f, 6.0f);
    EXPECT_EQ(DROM::WorldCircles(nullptr), nullptr);
    EXPECT_EQ(DROM::WorldCircles(bare), nullptr);
    EXPECT_EQ(DROM::WorldCircles(boxed), nullptr);

    hgeRect rect;
    // Filled beforehand, so that a clean rect afterwards shows the failed call reset it and left
    // no stale corners behind.
    rect.Set(1, 2, 3, 4);
    EXPECT_FALSE(DROM::ObjectBox(bare, rect));
    EXPECT_TRUE(rect.clean);
    EXPECT_FALSE(DROM::ObjectBox(nullptr, rect));

    // The box is the unscaled, unturned frame about the hot spot.
    DROM_OBJECT* body = scene.CreateObject("zbugbug", bug, 100.0f, 100.0f);
    // Scale and angle are set away from neutral so that any use of them would show: at 0.25 the 46
    // wide frame would shrink to 11.5, yet the edges below still span 77 to 123.
    body->scale = 0.25f;
    body->angle = 1.0f;
    ASSERT_TRUE(DROM::ObjectBox(body, rect));
    EXPECT_FALSE(rect.clean);
    EXPECT_EQ(rect.x1, 77.0f);
    EXPECT_EQ(rect.y1, 84.0f);
    EXPECT_EQ(rect.x2, 123.0f);
    EXPECT_EQ(rect.y2, 130.0f);
}

// Touching counts as a hit: the limit is the sum of both radii after scaling, bound included. Two
// full bugs meet at 15 + 15 = 30, a half-size target at 15 + 7.5 = 22.5, and the cursor at 15 + 2
// = 17. Both graphics have their circle on the hot spot, so dx and dy are also the offset between
// the circle centres.
TEST_F(HitTest, CirclesMeetAtTheSumOfTheirScaledRadii) {
    struct Case {
        const char* what;
        DROM_GRAPHICS* probeGraphic;
        float probeScale;
        float dx;
        float dy;
        float targetScale;
        bool hit;
    };
    const Case cases[] = {
        {"bodies 30 apart touch", bug, 1.0f, 30.0f, 0.0f, 1.0f, true},
        {"bodies 30.01 apart miss", bug, 1.0f, 30.01f, 0.0f, 1.0f, false},
        {"bodies 30 apart vertically", bug, 1.0f, 0.0f, -30.0f, 1.0f, true},
        {"half-size target reaches 22.5", bug, 1.0f, 22.5f, 0.0f, 0.5f, true},
        {"half-size target misses at 23", bug, 1.0f, 23.0f, 0.0f, 0.5f, false},
        {"cursor at 17 hits", cursor, 1.0f, 17.0f, 0.0f, 1.0f, true},
        {"cursor at 17 below hits", cursor, 1.0f, 0.0f, 17.0f, 1.0f, true},
        {"cursor at 17.5 misses", cursor, 1.0f, -17.5f, 0.0f, 1.0f, false},
        {"cursor deep inside hits", cursor, 1.0f, 3.0f, 4.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        DROM_OBJECT* target = scene.CreateObject("zbugbug", bug, 300.0f, 400.0f);
        target->scale = c.targetScale;
        DROM_OBJECT* probe =
            scene.CreateObject("probe", c.probeGraphic, 300.0f + c.dx, 400.0f + c.dy);
        probe->scale = c.probeScale;
        EXPECT_EQ(scene.HitTest(probe, "zbugbug"), c.hit ? target : nullptr) << c.what;
        // The target has to go before the next case, or a later search for the same name could
        // find it as well.
        scene.RemoveObject(target);
        scene.RemoveObject(probe);
    }
}

TEST_F(HitTest, TheStonesCircleTurnsWithIt) {
    // The stone's circle sits 2 below its hot spot; turned by pi/2 it moves 2 to the left, so
    // a cursor 12 to the left of the stone then just touches it (8 + 2 = 12 - 2).
    DROM_OBJECT* stoneObject = scene.CreateObject("zbugstone", stone, 200.0f, 200.0f);
    DROM_OBJECT* probe = scene.CreateObject("mouse cursor", cursor, 188.0f, 200.0f);
    // Before the turn the stone's circle is centred at (200, 202), about 12.17 from the cursor,
    // which is more than the 8 + 2 they can span.
    EXPECT_EQ(scene.HitTest(probe, "zbugstone"), nullptr);
    stoneObject->angle = static_cast<float>(std::numbers::pi / 2);
    EXPECT_EQ(scene.HitTest(probe, "zbugstone"), stoneObject);
}

// The probe touches all three objects: the bugs lie 5 away and the stone's circle, centred at
// (500, 497), lies 3 away. Only the order of the search and the active flag can therefore change
// the answer.
TEST_F(HitTest, FirstInNameOrderWinsAndOnlyActiveObjectsCount) {
    DROM_OBJECT* probe = scene.CreateObject("mouse cursor", cursor, 500.0f, 500.0f);
    DROM_OBJECT* older = scene.CreateObject("zbugbug", bug, 505.0f, 500.0f);
    DROM_OBJECT* newer = scene.CreateObject("zbugbug", bug, 495.0f, 500.0f);
    DROM_OBJECT* rock = scene.CreateObject("zbugstone", stone, 500.0f, 495.0f);

    EXPECT_EQ(scene.HitTest(probe, "zbugbug"), newer) << "the later-created body wins";
    // The name given is a prefix, so this search covers bugs and stones alike.
    EXPECT_EQ(scene.HitTest(probe, "zbug"), newer) << "bodies sort before stones";
    EXPECT_EQ(scene.HitTest(probe, "zbugstone"), rock);

    newer->visible = false;
    EXPECT_EQ(scene.HitTest(probe, "zbugbug"), newer) << "visibility plays no part";
    newer->active = false;
    EXPECT_EQ(scene.HitTest(probe, "zbugbug"), older) << "an inactive object is never hit";
    older->active = false;
    EXPECT_EQ(scene.HitTest(probe, "zbugbug"), nullptr);

    // The probe's own flags are not consulted.
    probe->active = false;
    probe->visible = false;
    EXPECT_EQ(scene.HitTest(probe, "zbugstone"), rock);

    // A prefix longer than the bugs' name matches none of them.
    EXPECT_EQ(scene.HitTest(probe, "zbugbugs"), nullptr);
    EXPECT_EQ(scene.HitTest(probe, "nothing"), nullptr);
    EXPECT_EQ(scene.HitTest(nullptr, "zbug"), nullptr);
}

TEST_F(HitTest, AProbeNeverHitsItselfAndBareObjectsNeverHit) {
    DROM_OBJECT* dragged = scene.CreateObject("zbugbug", bug, 100.0f, 100.0f);
    // The probe bears the name searched for and lies exactly on itself, so without being skipped
    // it would be its own hit.
    EXPECT_EQ(scene.HitTest(dragged, "zbugbug"), nullptr);
    DROM_OBJECT* below = scene.CreateObject("zbugbug", bug, 110.0f, 100.0f);
    EXPECT_EQ(scene.HitTest(dragged, "zbugbug"), below);
    EXPECT_EQ(scene.HitTest(below, "zbugbug"), dragged);

    // With neither circles nor a box, this probe hits nothing even on the very spot of a bug.
    DROM_OBJECT* bareProbe = scene.CreateObject("ghost", nullptr, 100.0f, 100.0f);
    EXPECT_EQ(scene.HitTest(bareProbe, "zbugbug"), nullptr);
    DROM_OBJECT* bareTarget = scene.CreateObject("zbugbug", nullptr, 100.0f, 100.0f);
    // With this one inactive, the candidates left are the probe itself and the object without a
    // graphic, and neither may be returned.
    below->active = false;
    EXPECT_EQ(scene.HitTest(dragged, "zbugbug"), nullptr) << bareTarget->number;
}

// Boxes must overlap by some area, so a shared edge is a miss, unlike circles, which hit when they
// just touch. The wider box starts at 9.5 and reaches 0.5 into the probe's 0 to 10.
TEST_F(HitTest, WithoutCirclesOnBothSidesBoxesDecide) {
    DROM_GRAPHICS* box = AddShape(scene, kBoxShape);
    DROM_GRAPHICS* wider = AddShape(scene, {"wider", 10.5f, 10, 0, 0, 0, 0});
    struct Case {
        const char* what;
        DROM_GRAPHICS* probeGraphic;
        float probeX;
        DROM_GRAPHICS* targetGraphic;
        float targetX;
        bool hit;
    };
    const Case cases[] = {
        {"shared edge (10, 0, 20, 10)", box, 0.0f, box, 10.0f, false},
        {"overlap (9.5, 0, 20, 10)", box, 0.0f, wider, 9.5f, true},
        {"far apart", box, 0.0f, box, 50.0f, false},
        // A probe with circles still falls back to boxes against a target without any.
        {"cursor box (0, 0, 4, 4) over (3, 0, 13, 10)", cursor, 2.0f, box, 3.0f, true},
        {"cursor box touching (4, 0, 14, 10)", cursor, 2.0f, box, 4.0f, false},
    };
    for (const Case& c : cases) {
        // The cursor's hot spot lies 2 inside its frame, so y 2 puts the top of its box at 0,
        // level with the target's.
        DROM_OBJECT* probe = scene.CreateObject("probe", c.probeGraphic, c.probeX,
                                                c.probeGraphic == cursor ? 2.0f : 0.0f);
        DROM_OBJECT* target = scene.CreateObject("target", c.targetGraphic, c.targetX, 0.0f);
        EXPECT_EQ(scene.HitTest(probe, "target"), c.hit ? target : nullptr) << c.what;
        scene.RemoveObject(probe);
        scene.RemoveObject(target);
    }
}

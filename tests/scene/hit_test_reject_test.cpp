// The hit test passes over candidates that are plainly too far away without placing their
// circles. That shortcut must never change an answer: it is checked here against the exact
// test (every circle of the probe against every circle of the candidate) right at the edge of
// touching, with scales, angles, far-off places and broken numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"

namespace {

using HitTestShortcut = SceneWithGraphics;

bool ExactlyTouching(const DROM_OBJECT* a, const DROM_OBJECT* b) {
    const auto circlesA = DROM::WorldCircles(a);
    const auto circlesB = DROM::WorldCircles(b);
    return circlesA != nullptr && circlesA->CirclesOverlap(circlesB.get());
}

}  // namespace

TEST_F(HitTestShortcut, AgreesWithTheExactTestAtTheEdgeOfTouching) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    DROM_GRAPHICS* graphics[] = {bug, stone, cursor};
    const float places[] = {0.0f, 480.0f, -3000.0f, 1.0e6f};
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 20000; ++i) {
        DROM_GRAPHICS* probeGraphic = graphics[random() % 3];
        DROM_GRAPHICS* targetGraphic = graphics[random() % 2];
        const float baseX = places[random() % 4];
        const float baseY = places[random() % 4];
        DROM_OBJECT* target = scene.CreateObject("zbugbug", targetGraphic, baseX, baseY);
        target->scale = 0.25f + unit(random);
        target->angle = unit(random) * 7.0f;
        // Somewhere around the distance at which the two would just touch.
        const float direction = unit(random) * 6.2831855f;
        const float distance = 40.0f * unit(random) * unit(random) + unit(random) * 2.0f;
        DROM_OBJECT* probe =
            scene.CreateObject("probe", probeGraphic, baseX + std::cos(direction) * distance,
                               baseY + std::sin(direction) * distance);
        probe->scale = i % 50 == 0 ? -1.0f : 0.5f + unit(random);
        probe->angle = unit(random) * 7.0f;

        const bool exact = ExactlyTouching(probe, target);
        ASSERT_EQ(scene.HitTest(probe, "zbugbug"), exact ? target : nullptr)
            << "probe (" << probe->x << ", " << probe->y << ") scale " << probe->scale
            << ", target (" << target->x << ", " << target->y << ") scale " << target->scale;
        (exact ? hits : misses) += 1;
        scene.RemoveObject(target);
        scene.RemoveObject(probe);
    }
    // Both answers came up often, so the edge was really tried.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
}

TEST_F(HitTestShortcut, BrokenNumbersAreLeftToTheExactTest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float probeX;
        float targetX;
        float targetScale;
    };
    const Case cases[] = {
        {"probe at NaN", nan, 100.0f, 1.0f},
        {"target at NaN", 100.0f, nan, 1.0f},
        {"both at infinity", inf, inf, 1.0f},
        {"target scale infinite", 100.0f, 130.0f, inf},
        {"target scale NaN", 100.0f, 120.0f, nan},
        {"probe far, target scale huge", 100.0f, 1.0e7f, 1.0e6f},
    };
    for (const Case& c : cases) {
        DROM_OBJECT* target = scene.CreateObject("zbugbug", bug, c.targetX, 200.0f);
        target->scale = c.targetScale;
        DROM_OBJECT* probe = scene.CreateObject("probe", bug, c.probeX, 200.0f);
        EXPECT_EQ(scene.HitTest(probe, "zbugbug"),
                  ExactlyTouching(probe, target) ? target : nullptr)
            << c.what;
        scene.RemoveObject(target);
        scene.RemoveObject(probe);
    }
}

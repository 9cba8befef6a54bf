// NearDistance bounds where the hit test's shortcut still hands a pair to the exact test: an
// object farther than that from the probe along either axis must always be FarApart, or a
// search that trusts the bound would pass over an object the exact test might find touching.
#include "scene/hit_reach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"

namespace {

using HitReachTest = SceneWithGraphics;

TEST_F(HitReachTest, ReachIsTheFarthestCircleEdgeFromThePositionAtTheObjectsScale) {
    struct Case {
        const char* what;
        DROM_GRAPHICS* graphic;
        float scale;
        double reach;
    };
    // The stone's circle, radius 8, lies 2 below its hot spot; the bug's, radius 15, on it.
    const Case cases[] = {
        {"stone", stone, 1.0f, 10.0},
        {"stone, turned over and doubled", stone, -2.0f, 20.0},
        {"bug, halved", bug, 0.5f, 7.5},
        {"without a graphic", nullptr, 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        DROM_OBJECT* object = scene.CreateObject("object", c.graphic, 5, 5);
        object->scale = c.scale;
        object->angle = 1.0f;
        EXPECT_DOUBLE_EQ(HitReach::OfObject(*object), c.reach) << c.what;
        scene.RemoveObject(object);
    }
}

TEST_F(HitReachTest, BeyondTheNearDistanceOnEitherAxisObjectsAreAlwaysFarApart) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const float places[] = {0.0f, 480.0f, -900.0f, -1.0e7f, 3.0e9f, -2.0e12f};
    const double reaches[] = {0.0, 2.0, 10.0, 15.0, 450.0};
    const double beyond[] = {1.0e-12, 1.0e-9, 1.0e-6, 1.0e-3};
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const float ax = places[random() % 6] + static_cast<float>(unit(random) * 100.0);
        const float ay = places[random() % 6] + static_cast<float>(unit(random) * 100.0);
        const double reachA = reaches[random() % 5];
        const double reachB = reaches[random() % 5];
        const double near = HitReach::NearDistance(ax, ay, reachA, reachB);
        // Just beyond on one axis, anywhere within on the other, on any side.
        const double out = near * (1.0 + beyond[random() % 4]);
        const double within = (2.0 * unit(random) - 1.0) * near;
        const double sideways = random() % 2 == 0 ? 1.0 : -1.0;
        const bool onX = random() % 2 == 0;
        const auto bx = static_cast<float>(ax + (onX ? sideways * out : within));
        const auto by = static_cast<float>(ay + (onX ? within : sideways * out));
        DROM_OBJECT a("a", nullptr, ax, ay, 1);
        DROM_OBJECT b("b", nullptr, bx, by, 2);
        // Floats may round b back inside; only pairs that really lie beyond count.
        const double dx = std::fabs(static_cast<double>(bx) - static_cast<double>(ax));
        const double dy = std::fabs(static_cast<double>(by) - static_cast<double>(ay));
        if (dx <= near && dy <= near) {
            continue;
        }
        ++checked;
        ASSERT_TRUE(HitReach::FarApart(a, reachA, b, reachB))
            << "a (" << ax << ", " << ay << ") reach " << reachA << ", b (" << bx << ", " << by
            << ") reach " << reachB << ", near distance " << near;
    }
    EXPECT_GT(checked, 5000);
}

}  // namespace

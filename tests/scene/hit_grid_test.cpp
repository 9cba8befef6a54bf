// A HitGrid may list more objects near a probe than the probe can hit, never fewer: every
// object that the scene's hit test finds touching the probe must be among them, right at the
// edge of touching, across cell borders, far from the origin, at odd scales and with objects
// moved, removed and filed again in between.
#include "scene/hit_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "scene/drom.h"
#include "tests/scene/scene_test_support.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class HitGridTest : public SceneWithGraphics {
  protected:
    void SetUp() override {
        SceneWithGraphics::SetUp();
        // A graphic without circles: the boxes decide.
        bare = AddShape(scene, GraphicShape{"bare", 20, 10, 20, 10, 5, 5});
    }

    bool Touches(const DROM_OBJECT* probe, DROM_OBJECT* object) const {
        DROM_OBJECT* const one[] = {object};
        return scene.HitTestAmong(probe, one) == object;
    }

    // Checks the grid's list for the probe against the scene's hit test of every object filed;
    // returns how many of them the probe touches.
    int ExpectNearListsEveryHit(HitGrid& grid, const DROM_OBJECT* probe,
                                const std::vector<DROM_OBJECT*>& filed) {
        const auto near = grid.Near(*probe);
        const std::set<DROM_OBJECT*> listed(near.begin(), near.end());
        EXPECT_EQ(listed.size(), near.size()) << "an object listed twice";
        int touching = 0;
        for (DROM_OBJECT* object : filed) {
            if (Touches(probe, object)) {
                ++touching;
                EXPECT_TRUE(listed.count(object) == 1)
                    << "probe (" << probe->x << ", " << probe->y << ") scale " << probe->scale
                    << " touches (" << object->x << ", " << object->y << ") scale " << object->scale
                    << " but it is not listed, cells of " << grid.CellSize();
            }
        }
        for (DROM_OBJECT* object : near) {
            EXPECT_TRUE(std::find(filed.begin(), filed.end(), object) != filed.end())
                << "listed but not filed";
        }
        return touching;
    }

    DROM_GRAPHICS* bare = nullptr;
};

TEST_F(HitGridTest, ListsEveryObjectTheProbeTouchesAsObjectsMoveComeAndGo) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto pick = [&random](auto& choices) { return choices[random() % std::size(choices)]; };
    DROM_GRAPHICS* const objectGraphics[] = {stone, stone, stone, bug, bare};
    DROM_GRAPHICS* const probeGraphics[] = {bug, bug, cursor, stone, bare};
    const float scales[] = {1.0f, 1.0f, 0.45f, 1.3f, 1.0e-6f, 0.0f, -1.0f, 6.0f, 300.0f};
    const float oddScales[] = {kNaN, kInfinity, 1.0e30f};

    for (float cellSize : {HitGrid::kDefaultCellSize, 2.6f, 9.5f, 1000.0f, 0.0f, kNaN}) {
        SCOPED_TRACE(cellSize);
        HitGrid grid(cellSize);
        std::vector<DROM_OBJECT*> filed;
        // Somewhere on or near the field, most often right at a cell border; now and then far
        // above it or farther out than any cell is numbered.
        const auto place = [&](DROM_OBJECT* object) {
            const float border = std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : 32.0f;
            const float jitter[] = {0.0f, 1.0e-4f, -1.0e-4f, 0.5f, -0.5f};
            object->SetX(border * static_cast<float>(random() % 30) + pick(jitter));
            object->SetY(border * static_cast<float>(random() % 30) + pick(jitter));
            switch (random() % 16) {
                case 0:
                    object->SetY(-1.0e7f + 3.0f * unit(random));
                    break;
                case 1:
                    object->SetY(-1.0e14f);
                    break;
                case 2:
                    object->SetX(unit(random) < 0.5f ? kNaN : -kInfinity);
                    break;
                default:
                    break;
            }
            object->scale = random() % 40 == 0 ? pick(oddScales) : pick(scales);
            object->angle = unit(random) * 7.0f;
        };
        const auto add = [&] {
            DROM_OBJECT* object = scene.CreateObject("zbugstone", pick(objectGraphics), 0, 0);
            place(object);
            grid.Add(object);
            filed.push_back(object);
        };
        for (int i = 0; i < 250; ++i) {
            add();
        }
        // Several on one spot.
        for (int i = 0; i < 12; ++i) {
            filed[static_cast<std::size_t>(i)]->SetX(filed[20]->x);
            filed[static_cast<std::size_t>(i)]->SetY(filed[20]->y);
            grid.Update(filed[static_cast<std::size_t>(i)]);
        }

        int touching = 0;
        for (int round = 0; round < 12; ++round) {
            // Some move, many across a border or several; some go and new ones come.
            for (int i = 0; i < 40; ++i) {
                DROM_OBJECT* object = filed[random() % filed.size()];
                if (random() % 3 == 0) {
                    place(object);
                } else {
                    object->SetY(object->y - unit(random) * 40.0f);
                }
                grid.Update(object);
            }
            for (int i = 0; i < 15; ++i) {
                const std::size_t gone = random() % filed.size();
                grid.Remove(filed[gone]);
                scene.RemoveObject(filed[gone]);
                filed.erase(filed.begin() + static_cast<std::ptrdiff_t>(gone));
                add();
            }
            ASSERT_EQ(grid.Count(), static_cast<int>(filed.size()));

            // Probes around the objects, at the distance where they just touch.
            for (int p = 0; p < 60; ++p) {
                const DROM_OBJECT* near = filed[random() % filed.size()];
                const float direction = unit(random) * 6.2831855f;
                const float distance = 40.0f * unit(random) * unit(random);
                DROM_OBJECT* probe = scene.CreateObject("probe", pick(probeGraphics),
                                                        near->x + std::cos(direction) * distance,
                                                        near->y + std::sin(direction) * distance);
                probe->scale = pick(scales);
                probe->angle = unit(random) * 7.0f;
                touching += ExpectNearListsEveryHit(grid, probe, filed);
                scene.RemoveObject(probe);
                if (HasFailure()) {
                    return;
                }
            }
        }
        // The probes really met objects, so the edge of touching was tried.
        EXPECT_GT(touching, 300);
        for (DROM_OBJECT* object : filed) {
            scene.RemoveObject(object);
        }
    }
}

TEST_F(HitGridTest, KeepsTrackOfWhatIsFiled) {
    HitGrid grid;
    DROM_OBJECT* a = scene.CreateObject("zbugstone", stone, 100, 100);
    DROM_OBJECT* b = scene.CreateObject("zbugstone", stone, 100, 100);
    DROM_OBJECT* probe = scene.CreateObject("probe", bug, 100, 120);
    EXPECT_TRUE(grid.Empty());
    EXPECT_TRUE(grid.Near(*probe).empty());

    grid.Add(a);
    grid.Add(a);  // filed again, not twice
    grid.Add(nullptr);
    grid.Add(b);
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Near(*probe).size(), 2u);

    grid.Remove(probe);  // never filed
    grid.Update(probe);
    grid.Remove(a);
    grid.Remove(a);
    EXPECT_FALSE(grid.Contains(a));
    EXPECT_TRUE(grid.Contains(b));
    EXPECT_EQ(grid.Count(), 1);
    const auto near = grid.Near(*probe);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], b);

    // Moved away and filed again: no longer near.
    b->SetX(900);
    grid.Update(b);
    EXPECT_TRUE(grid.Near(*probe).empty());

    grid.Clear();
    EXPECT_TRUE(grid.Empty());
    EXPECT_FALSE(grid.Contains(b));
    grid.Add(a);
    EXPECT_EQ(grid.Count(), 1);
}

TEST_F(HitGridTest, ManyObjectsOnOnePlaceAndManyRemovedStayListedRight) {
    // Enough objects, removed and added again, that the grid's tables grow and are rebuilt.
    HitGrid grid;
    std::vector<DROM_OBJECT*> objects;
    for (int i = 0; i < 3000; ++i) {
        objects.push_back(scene.CreateObject("zbugstone", stone, 480, 480));
        grid.Add(objects.back());
    }
    for (std::size_t i = 0; i < objects.size(); i += 2) {
        grid.Remove(objects[i]);
    }
    for (int i = 0; i < 3000; ++i) {
        grid.Add(scene.CreateObject("zbugstone", stone, 10.0f * static_cast<float>(i % 96),
                                    10.0f * static_cast<float>(i / 96)));
    }
    EXPECT_EQ(grid.Count(), 4500);
    DROM_OBJECT* probe = scene.CreateObject("probe", cursor, 480, 480);
    const auto near = grid.Near(*probe);
    const std::set<DROM_OBJECT*> listed(near.begin(), near.end());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(listed.count(objects[i]), i % 2 == 0 ? 0u : 1u) << i;
    }
    // The 1,500 left on the spot and the few new ones within reach of the probe.
    EXPECT_GE(near.size(), 1500u);
    EXPECT_LE(near.size(), 1600u);
}

}  // namespace

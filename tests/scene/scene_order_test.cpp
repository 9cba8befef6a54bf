// The scene's orders (creation, draw, name and query order, and every draw position) stay
// exactly those of the flat lists the scene always kept, through long seeded runs of crowds
// of thousands made (at their y or at a depth of their own), moved in depth, thinned and
// cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/drom.h"

namespace {

// The scene's three lists as flat vectors, each change made the way the scene always made it:
// sorted inserts at the lower bound of the text, so among equal texts the newest comes first.
class FlatScene {
  public:
    using List = std::vector<std::pair<std::string, DROM_OBJECT*>>;

    void Created(DROM_OBJECT* object) {
        objects_.emplace_back(std::to_string(object->number), object);
        Insert(names_, object->name, object);
        Insert(draw_, DROM::DepthKey(object->depth, object->number), object);
    }
    void Moved(DROM_OBJECT* object, float depth) {
        Erase(draw_, object);
        Insert(draw_, DROM::DepthKey(depth, object->number), object);
    }
    void Removed(const DROM_OBJECT* object) {
        Erase(objects_, object);
        Erase(names_, object);
        Erase(draw_, object);
    }
    void Cleared() {
        objects_.clear();
        names_.clear();
        draw_.clear();
    }
    std::vector<const DROM_OBJECT*> Query(std::string_view prefix) const {
        std::vector<const DROM_OBJECT*> found;
        for (auto it = LowerBound(names_, prefix);
             it != names_.end() && std::string_view(it->first).starts_with(prefix); ++it) {
            if (it->second->active) {
                found.push_back(it->second);
            }
        }
        return found;
    }
    const List& objects() const { return objects_; }
    const List& draw() const { return draw_; }

  private:
    static List::const_iterator LowerBound(const List& list, std::string_view text) {
        return std::lower_bound(
            list.begin(), list.end(), text,
            [](const auto& entry, std::string_view t) { return entry.first < t; });
    }
    static void Insert(List& list, const std::string& text, DROM_OBJECT* object) {
        list.insert(LowerBound(list, text), {text, object});
    }
    static void Erase(List& list, const DROM_OBJECT* object) {
        list.erase(std::find_if(list.begin(), list.end(),
                                [&](const auto& entry) { return entry.second == object; }));
    }

    List objects_;
    List names_;
    List draw_;
};

void ExpectSameOrders(DROM& scene, const FlatScene& flat, int step) {
    ASSERT_EQ(scene.ObjectCount(), static_cast<int>(flat.objects().size())) << step;
    for (int i = 0; i < scene.ObjectCount(); ++i) {
        ASSERT_EQ(scene.ObjectAt(i), flat.objects()[static_cast<std::size_t>(i)].second)
            << step << " object " << i;
    }
    ASSERT_EQ(scene.DrawCount(), static_cast<int>(flat.draw().size())) << step;
    for (int i = 0; i < scene.DrawCount(); ++i) {
        const auto& [key, object] = flat.draw()[static_cast<std::size_t>(i)];
        ASSERT_EQ(scene.DrawAt(i), object) << step << " drawn " << i;
        ASSERT_EQ(scene.DrawKeyAt(i), key) << step << " drawn " << i;
        ASSERT_EQ(scene.DrawIndexOf(object), i) << step << " drawn " << i;
    }
    for (std::string_view prefix : {"zbugbug", "zbugstone", "zbug", "mouse cursor", ""}) {
        const std::vector<const DROM_OBJECT*> expected = flat.Query(prefix);
        ASSERT_EQ(scene.Query(prefix), static_cast<int>(expected.size())) << step << " " << prefix;
        for (int i = 0; i < scene.QueryCount(); ++i) {
            ASSERT_EQ(scene.QueryResult(i), expected[static_cast<std::size_t>(i)])
                << step << " " << prefix << " result " << i;
        }
    }
}

}  // namespace

TEST(SceneOrder, MatchesTheFlatListsThroughCrowdsMadeMovedThinnedAndCleared) {
    // A few names (two sharing a prefix) and a few depths make long runs of equal names and of
    // equal depths, where the newest-first rule and the numbers' text order decide.
    const char* names[] = {"zbugbug", "zbugstone", "mouse cursor", "zbugbugs"};
    const float depths[] = {0.0f, 0.5f, 100.0f, -3.0f, 480.0f, 99.9f};
    DROM scene;
    FlatScene flat;
    std::vector<DROM_OBJECT*> living;
    std::mt19937 random(2024);
    int largest = 0;
    for (int step = 0; step < 16000; ++step) {
        // Growth to a few thousand objects, then thinning, and again; a rare reset.
        const bool growing = (step / 4000) % 2 == 0;
        const auto action = static_cast<unsigned>(random() % 100);
        const float depth = depths[random() % std::size(depths)];
        if (action < (growing ? 70u : 20u) || living.empty()) {
            // Half the objects are made at a depth other than their y, listed there at once.
            const char* name = names[random() % std::size(names)];
            const bool atDepth = step % 2 == 0;
            DROM_OBJECT* object = atDepth ? scene.CreateObjectAt(name, nullptr, 1.0f, 7.0f, depth)
                                          : scene.CreateObject(name, nullptr, 1.0f, depth);
            ASSERT_EQ(object->depth, depth);
            ASSERT_EQ(object->y, atDepth ? 7.0f : depth);
            object->active = random() % 5 != 0;
            flat.Created(object);
            living.push_back(object);
        } else if (action < 85) {
            const auto at = random() % living.size();
            flat.Removed(living[at]);
            scene.RemoveObject(living[at]);
            living.erase(living.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (action < 99) {
            DROM_OBJECT* object = living[random() % living.size()];
            flat.Moved(object, depth);
            scene.SetDepth(object, depth);
        } else if (random() % 40 == 0) {
            flat.Cleared();
            scene.RemoveAllObjects();
            living.clear();
        }
        largest = std::max(largest, static_cast<int>(living.size()));
        if (step % 1000 == 999) {
            ExpectSameOrders(scene, flat, step);
        }
    }
    ExpectSameOrders(scene, flat, -1);
    // The crowd must have filled many of the lists' blocks for the run to mean anything.
    EXPECT_GT(largest, 1500);
}
